// The one file of the layer that includes <windows.h>: the real dialog
// window, its modal loop, its icons and its painting.
#include "platform/win32/win32_api.h"

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// commctrl.h builds on the types of windows.h.
#include <commctrl.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace afx::win32 {
namespace {

// The real icon of a picture at one size, made once and kept for the
// program's life. Windows reads PNG pictures as icon images.
HICON IconFor(const IconPicture& picture, int size) {
  static std::map<std::pair<const void*, int>, HICON> icons;
  auto [it, added] = icons.try_emplace({picture.key, size}, nullptr);
  if (added) {
    it->second = CreateIconFromResourceEx(const_cast<PBYTE>(picture.png.data()),
                                          static_cast<DWORD>(picture.png.size()), TRUE, 0x00030000,
                                          size, size, LR_DEFAULTCOLOR);
  }
  return it->second;
}

// Places a dialog in the middle of its owner, or of the work area of its
// screen when it has none: a template's position (0, 0) would put the
// window in the screen's corner.
void Centre(HWND hwnd) {
  RECT box;
  if (!GetWindowRect(hwnd, &box)) return;
  RECT area;
  HWND owner = GetWindow(hwnd, GW_OWNER);
  if (owner == nullptr || !GetWindowRect(owner, &area)) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    area = monitor.rcWork;
  }
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  SetWindowPos(hwnd, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The messages the layer handles go to its sink; everything else, and
// everything before WM_INITDIALOG has named the sink, is left to the
// system's dialog handling.
INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    Centre(hwnd);  // before the dialog is first shown
    return FALSE;  // the layer decides where the focus goes
  }
  auto* sink = reinterpret_cast<MessageSink*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (sink == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_CLOSE:
    case WM_PAINT:
    case WM_QUERYDRAGICON: {
      std::intptr_t result = 0;
      if (!sink->OnMessage(message, wParam, lParam, result)) return FALSE;
      // WM_QUERYDRAGICON is answered by the procedure's own return value.
      if (message == WM_QUERYDRAGICON) return static_cast<INT_PTR>(result);
      SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Enter and Esc, which the dialog decides on whichever control has the focus.
// A multi-line edit asks for every key, so the system's dialog handling would
// give it Enter and Esc; ours gives them to the dialog unless the edit was
// made to take Enter (ES_WANTRETURN). Enter on a push button is left to the
// system, which presses that button.
bool HandleDialogKey(HWND dialog, const MSG& msg, int defaultId) {
  if (msg.message != WM_KEYDOWN || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd))) {
    return false;
  }
  if (msg.wParam == VK_ESCAPE) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
  }
  if (msg.wParam != VK_RETURN) return false;
  auto code = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
  if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) return false;
  if ((code & DLGC_HASSETSEL) && (GetWindowLongW(msg.hwnd, GWL_STYLE) & ES_WANTRETURN)) {
    return false;
  }
  HWND control = GetDlgItem(dialog, defaultId);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(defaultId, BN_CLICKED),
               reinterpret_cast<LPARAM>(control));
  return true;
}

}  // namespace

struct RealDialog::State {
  HWND hwnd = nullptr;
  HWND parent = nullptr;
  HICON bigIcon = nullptr;
  PAINTSTRUCT paint{};
  bool painting = false;
  bool focusFirst = false;
};

RealDialog::RealDialog(const std::vector<std::uint8_t>& tpl, RealDialog* parent, MessageSink& sink)
    : m_state(std::make_unique<State>()) {
  // Readies the controls of the common-controls library that the program's
  // manifest asks for, so that the dialog's controls take the system's look.
  static const bool controlsReady = [] {
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)controlsReady;

  m_state->parent = parent != nullptr ? parent->m_state->hwnd : nullptr;
  m_state->hwnd = CreateDialogIndirectParamW(
      GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(tpl.data()), m_state->parent,
      DialogProc, reinterpret_cast<LPARAM>(&sink));
  if (m_state->hwnd == nullptr) {
    throw std::runtime_error("cannot create a dialog window: error " +
                             std::to_string(GetLastError()));
  }
}

RealDialog::~RealDialog() {
  // Messages sent while the window goes (the focus leaving a control) must
  // not reach a sink that is going too.
  SetWindowLongPtrW(m_state->hwnd, DWLP_USER, 0);
  DestroyWindow(m_state->hwnd);
}

std::u16string RealDialog::GetItemText(int id) const {
  HWND control = GetDlgItem(m_state->hwnd, id);
  if (control == nullptr) return {};
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  int n = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
  return std::u16string(text.begin(), text.begin() + (n > 0 ? n : 0));
}

void RealDialog::SetItemText(int id, std::u16string_view text) {
  std::wstring wide(text.begin(), text.end());
  SetDlgItemTextW(m_state->hwnd, id, wide.c_str());
}

void RealDialog::SetIcon(const IconPicture& icon, bool big) {
  HICON handle = IconFor(icon, GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON));
  if (big) m_state->bigIcon = handle;
  SendMessageW(m_state->hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
               reinterpret_cast<LPARAM>(handle));
}

std::intptr_t RealDialog::BigIconHandle() const {
  return reinterpret_cast<std::intptr_t>(m_state->bigIcon);
}

void RealDialog::FocusFirstTabStop() {
  m_state->focusFirst = true;
  if (HWND first = GetNextDlgTabItem(m_state->hwnd, nullptr, FALSE)) {
    SendMessageW(m_state->hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
  }
}

bool RealDialog::IsIconic() const { return ::IsIconic(m_state->hwnd) != FALSE; }

void RealDialog::GetClientSize(int& width, int& height) const {
  RECT rect{};
  GetClientRect(m_state->hwnd, &rect);
  width = rect.right - rect.left;
  height = rect.bottom - rect.top;
}

void RealDialog::RunModalLoop(int defaultId, const bool& ended) {
  HWND hwnd = m_state->hwnd;
  if (m_state->parent != nullptr) EnableWindow(m_state->parent, FALSE);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd);
  // A hidden window's focus is not kept by every system; set it again.
  if (m_state->focusFirst) FocusFirstTabStop();
  MSG msg;
  while (!ended) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns it
      break;
    }
    if (got == -1) break;
    if (HandleDialogKey(hwnd, msg, defaultId) || IsDialogMessageW(hwnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The parent first, so that it, not another program, becomes active.
  if (m_state->parent != nullptr) EnableWindow(m_state->parent, TRUE);
  ShowWindow(hwnd, SW_HIDE);
}

void* RealDialog::BeginPaint() {
  if (m_state->painting) return nullptr;
  m_state->painting = true;
  return ::BeginPaint(m_state->hwnd, &m_state->paint);
}

void RealDialog::EndPaint() {
  if (!m_state->painting) return;
  ::EndPaint(m_state->hwnd, &m_state->paint);
  m_state->painting = false;
}

void RealDialog::DrawIcon(void* dc, int x, int y, const IconPicture& icon) {
  int cx = GetSystemMetrics(SM_CXICON);
  int cy = GetSystemMetrics(SM_CYICON);
  DrawIconEx(static_cast<HDC>(dc), x, y, IconFor(icon, cx), cx, cy, 0, nullptr, DI_NORMAL);
}

void RealDialog::AppendSystemMenu(unsigned flags, unsigned id, std::u16string_view text) {
  HMENU menu = GetSystemMenu(m_state->hwnd, FALSE);
  if (menu == nullptr) return;
  std::wstring wide(text.begin(), text.end());
  AppendMenuW(menu, flags, id, (flags & MF_SEPARATOR) ? nullptr : wide.c_str());
}

void RealDialog::RevertSystemMenu() { GetSystemMenu(m_state->hwnd, TRUE); }

int SystemMetric(int index) { return GetSystemMetrics(index); }

}  // namespace afx::win32
