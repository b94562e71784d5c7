#include "platform/winapp.h"

#include <string>

#include "platform/native.h"
#include "platform/resources.h"

namespace {
CWinApp* g_app = nullptr;
std::string g_commandLine;
}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_strAppName(lpszAppName) { g_app = this; }

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

HICON CWinApp::LoadIcon(UINT nIDResource) const {
  const afx::IconGroup* group = afx::FindIconGroup(nIDResource);
  if (group == nullptr || group->images.empty()) return nullptr;
  return afx::IconHandle(group->images.front());
}

void CWinApp::OnHelp() {}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) { m_strRegistryKey = lpszRegistryKey; }

CWinApp* AfxGetApp() { return g_app; }

void AfxSetCommandLine(int argc, char** argv) {
  g_commandLine.clear();
  for (int i = 1; i < argc; ++i) {
    if (i > 1) g_commandLine += ' ';
    g_commandLine += argv[i];
  }
  if (g_app != nullptr) g_app->m_lpCmdLine = g_commandLine.data();
}

void AfxEnableControlContainer() {}

void InitCommonControls() {}

int GetSystemMetrics(int nIndex) { return afx::NativeSystemMetric(nIndex); }
