#include "platform/window.h"

#include "platform/native.h"
#include "platform/resources.h"
#include "platform/winapp.h"

// ---- CCmdTarget ----

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const afx::MessageMap* CCmdTarget::GetThisMessageMap() {
  static const afx::MessageMapEntry entries[] = {{0, 0, 0, nullptr}};
  static const afx::MessageMap map = {nullptr, entries};
  return &map;
}

const afx::MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const afx::MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
  for (const afx::MessageMap* map = GetMessageMap(); map != nullptr;
       map = map->base != nullptr ? map->base() : nullptr) {
    for (const afx::MessageMapEntry* e = map->entries; e->message != 0; ++e) {
      if (e->message != message) continue;
      if (message == WM_COMMAND && (e->code != code || e->id != id)) continue;
      return e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT code) {
  const afx::MessageMapEntry* e = FindMessageEntry(WM_COMMAND, code, id);
  if (e == nullptr) return FALSE;
  e->handler(this, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)), 0);
  return TRUE;
}

// ---- CMenu ----

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
  if (nFlags & MF_SEPARATOR) {
    m_items.push_back({nFlags, 0, CString()});
  } else {
    m_items.push_back({nFlags, static_cast<UINT>(nIDNewItem), CString(lpszNewItem)});
  }
  if (m_systemMenuOf != nullptr) {
    const Item& item = m_items.back();
    m_systemMenuOf->AppendSystemMenu(item.flags, item.id, item.text);
  }
  return TRUE;
}

UINT CMenu::GetMenuItemID(int nPos) const {
  if (nPos < 0 || nPos >= GetMenuItemCount()) return static_cast<UINT>(-1);
  return m_items[nPos].id;
}

UINT CMenu::GetMenuState(int nPos) const {
  if (nPos < 0 || nPos >= GetMenuItemCount()) return static_cast<UINT>(-1);
  return m_items[nPos].flags;
}

CString CMenu::GetMenuString(int nPos) const {
  if (nPos < 0 || nPos >= GetMenuItemCount()) return CString();
  return m_items[nPos].text;
}

// ---- CDC, CPaintDC ----

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
  afx::NativeWindow* native = m_pWnd != nullptr ? m_pWnd->GetNativeWindow() : nullptr;
  if (native == nullptr || m_hDC == nullptr || hIcon == nullptr) return FALSE;
  native->DrawIcon(m_hDC, x, y, hIcon);
  return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd) {
  m_pWnd = pWnd;
  if (afx::NativeWindow* native = pWnd->GetNativeWindow()) m_hDC = native->BeginPaint();
}

CPaintDC::~CPaintDC() {
  if (afx::NativeWindow* native = m_pWnd->GetNativeWindow(); native && m_hDC) {
    native->EndPaint(m_hDC);
  }
}

// ---- Data exchange ----

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  if (pDX->m_bSaveAndValidate) {
    value = pDX->m_pDlgWnd->GetDlgItemText(nIDC);
  } else {
    pDX->m_pDlgWnd->SetDlgItemText(nIDC, value);
  }
}

// ---- CWnd ----

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() = default;
CWnd::~CWnd() = default;

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return WindowProc(message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    return OnCommand(wParam, lParam) ? 0 : DefWindowProc(message, wParam, lParam);
  }
  if (const afx::MessageMapEntry* e = FindMessageEntry(message, 0, 0)) {
    return e->handler(this, wParam, lParam);
  }
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_SYSCOMMAND:
      // Close becomes WM_CLOSE, which the window's class decides on; the
      // back end carries out Move and the rest.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(WM_CLOSE);
      } else if (m_native) {
        m_native->DefaultSystemCommand();
      }
      return 0;
    case WM_PAINT:
      if (m_native) m_native->PaintDefault();
      return 0;
    default:
      return 0;
  }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam)); }

void CWnd::DoDataExchange(CDataExchange*) {}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
  if (!m_native || !(m_native->GetStyle() & WS_SYSMENU)) return nullptr;
  if (bRevert && m_systemMenu) m_native->RevertSystemMenu();
  if (bRevert || !m_systemMenu) {
    // The items a fixed-size window's system menu starts with.
    m_systemMenu = std::make_unique<CMenu>();
    m_systemMenu->AppendMenu(MF_STRING, SC_MOVE, "&Move");
    m_systemMenu->AppendMenu(MF_SEPARATOR);
    m_systemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    m_systemMenu->m_systemMenuOf = m_native.get();
  }
  return bRevert ? nullptr : m_systemMenu.get();
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
  HICON& slot = m_icons[bBigIcon ? 1 : 0];
  HICON old = slot;
  slot = hIcon;
  if (m_native) m_native->SetIcon(hIcon, bBigIcon);
  return old;
}

BOOL CWnd::IsIconic() const { return m_native ? m_native->IsIconic() : FALSE; }

void CWnd::GetClientRect(LPRECT lpRect) const {
  *lpRect = m_native ? m_native->GetClientRect() : CRect();
}

CString CWnd::GetDlgItemText(int nID) const {
  return m_native ? m_native->GetItemText(nID) : CString();
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
  if (!m_native) return;
  // A control that already reads as this text is left alone: a character
  // that GBK cannot hold reads as "？", and writing that back would replace
  // what the user typed. It also keeps the caret where it is.
  CString text(lpszString);
  if (m_native->GetItemText(nID) == text) return;
  m_native->SetItemText(nID, text);
}

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }

void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }

// ---- CDialog ----

IMPLEMENT_DYNAMIC(CDialog, CWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
  {WM_INITDIALOG, 0, 0,
   [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {
     return static_cast<CDialog*>(target)->OnInitDialog();
   }},
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()
    // clang-format on

    CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
  const afx::DialogTemplate* tpl = afx::FindDialogTemplate(m_nIDTemplate);
  if (tpl == nullptr) return -1;
  afx::NativeWindow* parent = m_pParentWnd != nullptr ? m_pParentWnd->GetNativeWindow() : nullptr;
  m_native = afx::CreateNativeDialog(*this, *tpl, parent);
  m_nModalResult = -1;
  m_bEnded = false;
  if (SendMessage(WM_INITDIALOG) != 0) m_native->FocusFirstTabStop();
  if (!m_bEnded) m_native->RunModalLoop();
  m_native.reset();
  m_systemMenu.reset();
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_bEnded = true;
  if (m_native) m_native->EndModalLoop();
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A dialog closes as Cancel does.
  if (message == WM_CLOSE) {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCmdMsg(UINT id, UINT code) {
  if (CCmdTarget::OnCmdMsg(id, code)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(id, code);
}
