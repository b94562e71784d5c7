// Linked into the Windows command-line program: while it runs, the console
// it writes to reads its output as UTF-8, the encoding of its messages and
// results, and typed input arrives as UTF-8 too. The console's code pages
// are restored when the program ends, since they outlive it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>

namespace {

// 0 where there is no console (output to a pipe or a file).
UINT g_outputCodePage = 0;
UINT g_inputCodePage = 0;

void RestoreConsole() {
  if (g_outputCodePage != 0) SetConsoleOutputCP(g_outputCodePage);
  if (g_inputCodePage != 0) SetConsoleCP(g_inputCodePage);
}

const bool g_consoleUtf8 = [] {
  g_outputCodePage = GetConsoleOutputCP();
  g_inputCodePage = GetConsoleCP();
  if (g_outputCodePage == 0 && g_inputCodePage == 0) return false;
  if (g_outputCodePage != 0) SetConsoleOutputCP(CP_UTF8);
  if (g_inputCodePage != 0) SetConsoleCP(CP_UTF8);
  std::atexit(RestoreConsole);
  return true;
}();

}  // namespace
