// dialog_probe.exe COMMAND [ID]: looks at the Varnex dialog of another
// process, for the Wine test, and prints what it finds as UTF-8:
//   title       the dialog's title
//   text ID     the text of control ID
//   center ID   the screen point at the middle of control ID ("x y"); ID 0 is the dialog
//   rect        the dialog's screen rectangle ("x y width height")
//   focus       the id of the control with the keyboard focus
//   set ID TEXT puts TEXT into control ID, as a paste would (TEXT may hold
//               any character: it is read from the UTF-16 command line)
// Exits 1 when there is no such dialog or control.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// CommandLineToArgvW
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The first top-level dialog whose title starts with "Varnex".
HWND FindDialog() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        wchar_t cls[16] = {};
        wchar_t title[8] = {};
        GetClassNameW(hwnd, cls, 16);
        GetWindowTextW(hwnd, title, 8);
        if (std::wcscmp(cls, L"#32770") == 0 && std::wcsncmp(title, L"Varnex", 6) == 0 &&
            IsWindowVisible(hwnd)) {
          *reinterpret_cast<HWND*>(param) = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string Utf8(const std::wstring& text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

// WM_GETTEXT works across processes, where GetWindowText does not for controls.
std::wstring Text(HWND hwnd) {
  auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  auto n = SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(n));
  return text;
}

void Print(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string command = argv[1];
  HWND dialog = FindDialog();
  if (dialog == nullptr) return 1;
  HWND control = dialog;
  if (argc > 2 && std::atoi(argv[2]) != 0) control = GetDlgItem(dialog, std::atoi(argv[2]));
  if (control == nullptr) return 1;

  if (command == "title") {
    Print(Utf8(Text(dialog)));
  } else if (command == "text") {
    Print(Utf8(Text(control)));
  } else if (command == "center" || command == "rect") {
    RECT r{};
    GetWindowRect(control, &r);
    char line[64];
    if (command == "center") {
      std::snprintf(line, sizeof line, "%ld %ld", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    } else {
      std::snprintf(line, sizeof line, "%ld %ld %ld %ld", r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
    }
    Print(line);
  } else if (command == "set" && argc > 3) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr || count < 4) return 2;
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide[3]));
    LocalFree(wide);
  } else if (command == "focus") {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    DWORD thread = GetWindowThreadProcessId(dialog, nullptr);
    if (!GetGUIThreadInfo(thread, &info) || info.hwndFocus == nullptr) return 1;
    Print(std::to_string(GetDlgCtrlID(info.hwndFocus)));
  } else {
    return 2;
  }
  return 0;
}
