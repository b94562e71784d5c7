// The program's entry point: opens the display, then hands over to the
// application object's InitInstance.
#include <gtk/gtk.h>

#include <cstdio>

#include "platform/winapp.h"

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr,
                 "%s: cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY names one).\n"
                 "To balance without a window: varnex-cli 'H2+O2=H2O'\n",
                 argc > 0 ? argv[0] : "varnex");
    return 1;
  }
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  AfxSetCommandLine(argc, argv);
  // The layer has no modeless windows, so there is no message loop to run
  // after InitInstance: its modal dialogs have run theirs.
  app->InitInstance();
  return app->ExitInstance();
}
