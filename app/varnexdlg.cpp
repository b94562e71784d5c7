#include "app/varnexdlg.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "app/suggestion.h"
#include "encoding/encoding.h"
#include "engine/chem_equation.h"
#include "notation/answer.h"
#include "notation/texts.h"

namespace {

// `varnex --strict`: Balance reads the strict grammar only, the engine on the
// bytes as typed. Without it, Balance reads textbook notation.
bool StrictGrammar() {
  const CWinApp* app = AfxGetApp();
  if (app == nullptr || app->m_lpCmdLine == nullptr) return false;
  std::string_view line = app->m_lpCmdLine;
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line == "--strict";
}

// The result line for an equation in textbook notation: the answer, or the
// message with what is wrong. Text of the strict grammar gets the engine's
// own result or message, byte for byte.
CString TextbookResult(const CString& equation) {
  namespace notation = varnex::notation;
  const std::string text =
      varnex::encoding::GbkToUtf8(std::string_view(equation.GetString(), equation.GetLength()));
  const notation::Answer answer = notation::BalanceNotation(text, false);
  if (answer.code == 0) return CString(varnex::encoding::Utf8ToGbk(answer.result));
  if (answer.strictAnswer) return CString(CChemEquation::GetErrorText(answer.code));
  return CString(
      varnex::encoding::Utf8ToGbk(notation::Message(answer, notation::Language::kChinese)));
}

}  // namespace

// ---- CAboutDlg ----

CAboutDlg::CAboutDlg() : CDialog(CAboutDlg::IDD) {}
CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }

// clang-format off
BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
// clang-format on

// ---- CBalanceDlg ----

CBalanceDlg::CBalanceDlg(CWnd* pParent) : CDialog(CBalanceDlg::IDD, pParent) {
  m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CBalanceDlg::~CBalanceDlg() = default;

void CBalanceDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_EQUATION, m_strEquation);
  DDX_Text(pDX, IDC_RESULT, m_strResult);
}

// Enter in the input line, in a dialog without an OK button, is the default
// command IDOK, whose default handling would end the dialog and the program
// and throw the typed equation away; here it presses Balance.
// clang-format off
BEGIN_MESSAGE_MAP(CBalanceDlg, CDialog)
  ON_WM_SYSCOMMAND()
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_BN_CLICKED(IDC_BALANCE, OnBalance)
  ON_BN_CLICKED(IDC_RESET, OnReset)
  ON_BN_CLICKED(IDC_SUGGESTION, OnSuggestion)
  ON_COMMAND(IDOK, OnBalance)
END_MESSAGE_MAP()
// clang-format on

BOOL CBalanceDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  // The About item goes into the system menu only when its text exists.
  if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
    CString strAboutMenu;
    strAboutMenu.LoadString(IDS_ABOUTBOX);
    if (!strAboutMenu.IsEmpty()) {
      pSysMenu->AppendMenu(MF_SEPARATOR);
      pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
    }
  }

  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  return TRUE;  // the focus goes to the input line
}

void CBalanceDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg dlgAbout;
    dlgAbout.DoModal();
  } else {
    CDialog::OnSysCommand(nID, lParam);
  }
}

// Draws the icon centred while the window is minimised.
void CBalanceDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

  int cxIcon = GetSystemMetrics(SM_CXICON);
  int cyIcon = GetSystemMetrics(SM_CYICON);
  CRect rect;
  GetClientRect(&rect);
  // Integer division truncates toward zero: 20 wide, icon 32 gives -5.
  int x = (rect.Width() - cxIcon + 1) / 2;
  int y = (rect.Height() - cyIcon + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CBalanceDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CBalanceDlg::OnBalance() {
  UpdateData(TRUE);
  if (!StrictGrammar()) {
    m_strResult = TextbookResult(m_strEquation);
    UpdateData(FALSE);
    return;
  }

  auto buffer = std::make_unique<char[]>(m_strEquation.GetLength() + 1);
  std::memcpy(buffer.get(), m_strEquation.GetString(), m_strEquation.GetLength() + 1);

  CChemEquation equation;
  equation.SetEquation(buffer.get());
  equation.Balance();
  if (equation.m_error == 0) {
    m_strResult = equation.GetResult();
  } else {
    m_strResult = CChemEquation::GetErrorText(equation.m_error);
  }

  UpdateData(FALSE);
}

void CBalanceDlg::OnReset() {
  m_strEquation = "";
  m_strResult = "";
  UpdateData(FALSE);
}

void CBalanceDlg::OnSuggestion() {
  suggestion dlg;
  dlg.DoModal();
}
