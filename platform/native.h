// The back end: the real window behind a CDialog. The Win32 and GTK back
// ends make a real window; the headless back end keeps the controls' texts
// in memory for tests. Each is its own library implementing this interface,
// and a program links one.
//
// Texts cross this interface as the program's 8-bit strings (GBK); a back
// end that shows them converts at its widgets.
#pragma once

#include <memory>

#include "platform/cstring.h"
#include "platform/resources.h"
#include "platform/win_types.h"

class CDialog;

namespace afx {

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  virtual DWORD GetStyle() const = 0;
  virtual CString GetItemText(int id) const = 0;
  virtual void SetItemText(int id, const CString& text) = 0;
  virtual void SetIcon(HICON icon, BOOL big) = 0;
  virtual void FocusFirstTabStop() = 0;
  virtual BOOL IsIconic() const = 0;
  virtual CRect GetClientRect() const = 0;

  // Shows the window and runs its modal loop until EndModalLoop.
  virtual void RunModalLoop() = 0;
  virtual void EndModalLoop() = 0;

  // Painting: only between BeginPaint and EndPaint. PaintDefault asks for the
  // window's ordinary painting of its background and controls.
  virtual HDC BeginPaint() = 0;
  virtual void EndPaint(HDC dc) = 0;
  virtual void DrawIcon(HDC dc, int x, int y, HICON icon) = 0;
  virtual void PaintDefault() = 0;

  // Asks for the system's own handling of the system command being
  // delivered (Move, the system menu, ...). Where the window manager carries
  // these out by itself, there is nothing to do.
  virtual void DefaultSystemCommand() {}

  // The program's changes to the window's system menu, where the system
  // draws one: an item appended (MF_SEPARATOR for a separator), or the menu
  // back to the system's own items.
  virtual void AppendSystemMenu(UINT /*flags*/, UINT /*id*/, const CString& /*text*/) {}
  virtual void RevertSystemMenu() {}
};

// Builds owner's window from its template, not yet shown. parent is the
// window of owner's parent, or nullptr.
std::unique_ptr<NativeWindow> CreateNativeDialog(CDialog& owner, const DialogTemplate& tpl,
                                                 NativeWindow* parent);

// GetSystemMetrics of the back end.
int NativeSystemMetric(int index);

}  // namespace afx
