// The Windows API as the Win32 back end uses it, behind types of our own.
// The layer's headers name the Windows types, messages and styles themselves
// (platform/win_types.h), so they and <windows.h> never meet in one file:
// win32_api.cpp is the one file of the layer that includes <windows.h>, and
// win32_window.cpp joins its real dialog to the layer through this header.
//
// Message numbers, styles and command ids pass through unchanged: they are
// the system's own values on both sides.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace afx::win32 {

// An icon picture: a key that stays the same for the program's life (the
// layer's icon image) and its PNG bytes.
struct IconPicture {
  const void* key;
  std::span<const unsigned char> png;
};

// Receives the messages of a real dialog window that the layer handles.
class MessageSink {
 public:
  // WM_COMMAND, WM_SYSCOMMAND, WM_CLOSE, WM_PAINT and WM_QUERYDRAGICON.
  // Returns false to leave the message to the system's dialog handling;
  // result is what the dialog procedure returns for WM_QUERYDRAGICON.
  virtual bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                         std::intptr_t& result) = 0;

 protected:
  ~MessageSink() = default;
};

// One real dialog window, made from an extended template in memory, hidden
// until RunModalLoop shows it; destroyed with the object.
class RealDialog {
 public:
  RealDialog(const std::vector<std::uint8_t>& tpl, RealDialog* parent, MessageSink& sink);
  ~RealDialog();
  RealDialog(const RealDialog&) = delete;
  RealDialog& operator=(const RealDialog&) = delete;

  std::u16string GetItemText(int id) const;
  void SetItemText(int id, std::u16string_view text);
  void SetIcon(const IconPicture& icon, bool big);
  // The big icon set last, as a handle, for WM_QUERYDRAGICON.
  std::intptr_t BigIconHandle() const;
  // Gives the first control with a tab stop the focus, now and when shown.
  void FocusFirstTabStop();
  bool IsIconic() const;
  void GetClientSize(int& width, int& height) const;

  // Shows the window, disables its parent and handles its messages until
  // ended is true: Tab and the arrow keys move the focus, Enter sends the
  // command of a focused push button, else defaultId, and Esc sends IDCANCEL.
  // Hides the window before it returns.
  void RunModalLoop(int defaultId, const bool& ended);

  // Painting inside WM_PAINT: BeginPaint returns the device context.
  void* BeginPaint();
  void EndPaint();
  void DrawIcon(void* dc, int x, int y, const IconPicture& icon);

  // The window's system menu: an item appended (text ignored for a
  // separator), or back to the system's own items.
  void AppendSystemMenu(unsigned flags, unsigned id, std::u16string_view text);
  void RevertSystemMenu();

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

int SystemMetric(int index);

}  // namespace afx::win32
