// The program's entry point on Windows: hands over to the application
// object's InitInstance. The program is linked as a window program, so no
// console opens; mingw-w64's start-up calls main() for it.
#include "platform/winapp.h"

int main(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  AfxSetCommandLine(argc, argv);
  // The layer has no modeless windows, so there is no message loop to run
  // after InitInstance: its modal dialogs have run theirs.
  app->InitInstance();
  return app->ExitInstance();
}
