// The application object and the program's start. The program defines one
// global object of a class derived from CWinApp; the back end's main()
// readies the system's windows (opens the display, for GTK) and calls its
// InitInstance, and the program ends when InitInstance returns FALSE.
#pragma once

#include "platform/cstring.h"
#include "platform/window.h"

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  // Starts the program's work; FALSE ends the program when it returns.
  virtual BOOL InitInstance();
  // The program's exit status.
  virtual int ExitInstance();

  // The icon resource's handle; nullptr when there is none.
  HICON LoadIcon(UINT nIDResource) const;
  // Shows the program's help. The program ships no help content, so there is
  // nothing to show.
  void OnHelp();

  CWnd* m_pMainWnd = nullptr;
  // The program's arguments after its name, joined by single spaces; set by
  // the back end's main() before InitInstance.
  LPTSTR m_lpCmdLine = nullptr;
  CString m_strAppName;
  CString m_strRegistryKey;

 protected:
  // Names the settings key. The program keeps no settings, so only the name
  // is remembered; nothing is stored.
  void SetRegistryKey(LPCTSTR lpszRegistryKey);
};

// The one application object; nullptr before it is constructed.
CWinApp* AfxGetApp();
// Gives the application object its m_lpCmdLine from main()'s arguments.
void AfxSetCommandLine(int argc, char** argv);
// Allows hosted controls in dialogs; none are hosted here, so nothing to do.
void AfxEnableControlContainer();
// Readies the common controls. The back ends ready their own controls when
// they make their first window, so there is nothing left to do here.
void InitCommonControls();
int GetSystemMetrics(int nIndex);
