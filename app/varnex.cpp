#include "app/varnex.h"

#include "app/varnexdlg.h"

// clang-format off
BEGIN_MESSAGE_MAP(CBalanceApp, CWinApp)
  ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()
// clang-format on

CBalanceApp::CBalanceApp() = default;
CBalanceApp::~CBalanceApp() = default;

// The one application object.
CBalanceApp theApp;

BOOL CBalanceApp::InitInstance() {
  InitCommonControls();
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  SetRegistryKey(
      "\xD3\xA6\xD3\xC3\xB3\xCC\xD0\xF2\xCF\xF2\xB5\xBC\xC9\xFA\xB3\xC9\xB5\xC4"
      "\xB1\xBE\xB5\xD8\xD3\xA6\xD3\xC3\xB3\xCC\xD0\xF2");  // 应用程序向导生成的本地应用程序

  CBalanceDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // The dialog has closed: end the program rather than run a message loop.
  return FALSE;
}
