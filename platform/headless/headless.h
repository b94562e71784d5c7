// The headless back end: dialogs without a display, for tests. Each window
// keeps its controls' texts in memory, and a test acts as the user through
// the window's DialogDriver: typing, clicking, pressing keys, minimising.
//
// DoModal builds the window, runs the script queued with OnNextModal as the
// user, and returns when the dialog has ended. Like a GTK widget, a control
// holds UTF-8 and converts to and from GBK when the program reads or sets
// it, so a test types and reads UTF-8 and the program sees its 8-bit text.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog_units.h"
#include "platform/native.h"
#include "platform/window.h"

namespace afx::testing {

class DialogDriver : public NativeWindow {
 public:
  DialogDriver(CDialog& owner, const DialogTemplate& tpl);

  CDialog& Dialog() const { return m_owner; }
  UINT TemplateId() const { return m_template.id; }

  // --- What the user does ---

  // Replaces the text of edit control id with text typed by the user.
  void Type(int id, std::string_view utf8);
  // Clicks push button id; the button takes the focus.
  void Click(int id);
  // Enter in the control with the focus: a focused push button is pressed;
  // anywhere else the dialog gets the default command (IDOK, as the dialog
  // has no default push button).
  void PressEnter();
  void PressEscape();
  void ClickCloseBox();
  void Minimize(int clientWidth, int clientHeight);
  // The window is asked to paint itself.
  void Paint();

  // --- What the user sees ---

  std::string Text(int id) const;  // UTF-8, as a widget would show it
  int FocusedId() const { return m_focus; }
  bool Ended() const { return m_ended; }
  struct DrawnIcon {
    HICON icon;
    int x;
    int y;
  };
  const std::vector<DrawnIcon>& DrawnIcons() const { return m_drawnIcons; }
  int DefaultPaints() const { return m_defaultPaints; }
  HICON Icon(BOOL big) const { return m_icons[big ? 1 : 0]; }
  // The items the program has appended to the system menu the user sees.
  struct MenuItem {
    UINT flags;
    UINT id;
    std::string text;  // UTF-8
  };
  const std::vector<MenuItem>& SystemMenuItems() const { return m_systemMenuItems; }

  // --- NativeWindow ---

  DWORD GetStyle() const override { return m_template.style; }
  CString GetItemText(int id) const override;
  void SetItemText(int id, const CString& text) override;
  void SetIcon(HICON icon, BOOL big) override { m_icons[big ? 1 : 0] = icon; }
  void FocusFirstTabStop() override;
  BOOL IsIconic() const override { return m_iconic; }
  CRect GetClientRect() const override { return m_client; }
  void RunModalLoop() override;
  void EndModalLoop() override { m_ended = true; }
  HDC BeginPaint() override;
  void EndPaint(HDC dc) override;
  void DrawIcon(HDC dc, int x, int y, HICON icon) override;
  void PaintDefault() override { ++m_defaultPaints; }
  void AppendSystemMenu(UINT flags, UINT id, const CString& text) override;
  void RevertSystemMenu() override { m_systemMenuItems.clear(); }

 private:
  const DialogItemTemplate* Item(int id) const;

  CDialog& m_owner;
  const DialogTemplate& m_template;
  std::map<int, std::string> m_texts;  // UTF-8
  int m_focus = 0;
  bool m_ended = false;
  bool m_iconic = false;
  bool m_painting = false;
  CRect m_client;
  HICON m_icons[2] = {nullptr, nullptr};
  std::vector<DrawnIcon> m_drawnIcons;
  int m_defaultPaints = 0;
  std::vector<MenuItem> m_systemMenuItems;
};

// The script for the next dialog that DoModal opens. A dialog without a
// script, or that its script leaves open, ends with IDABORT.
void OnNextModal(std::function<void(DialogDriver&)> script);
// Template ids of the dialogs opened since the last Reset, in order.
const std::vector<UINT>& OpenedDialogs();
// Forgets queued scripts, opened dialogs and changed system metrics.
void Reset();
void SetSystemMetric(int index, int value);
// The base units the headless back end lays templates out with.
inline constexpr BaseUnits kBaseUnits = {7, 15};

}  // namespace afx::testing
