// CBalanceApp: the application object. Its InitInstance runs the main
// dialog modally and returns FALSE, so the program ends with the dialog.
#pragma once

#include "platform/mfc.h"

class CBalanceApp : public CWinApp {
 public:
  CBalanceApp();
  ~CBalanceApp() override;

  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern CBalanceApp theApp;
