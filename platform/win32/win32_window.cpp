// The Win32 back end: a dialog template becomes a real dialog window made by
// the system's dialog manager from the template's bytes, with the template's
// font, the icon and the system menu. The window's messages that the dialog
// program handles go through its message maps; the rest keep the system's
// dialog handling. Texts cross as UTF-16 at the controls and as GBK (code
// page 936) in the program.
#include <memory>
#include <string_view>

#include "encoding/encoding.h"
#include "platform/native.h"
#include "platform/win32/dialog_template.h"
#include "platform/win32/win32_api.h"
#include "platform/window.h"

namespace afx {
namespace {

win32::IconPicture Picture(HICON icon) {
  const IconImage* image = IconFromHandle(icon);
  return {image, image->png};
}

class Win32DialogWindow final : public NativeWindow, private win32::MessageSink {
 public:
  Win32DialogWindow(CDialog& owner, const DialogTemplate& tpl, Win32DialogWindow* parent)
      : m_owner(owner),
        m_template(tpl),
        m_real(win32::BuildDialogTemplate(tpl, false), parent ? &parent->m_real : nullptr, *this) {
    for (const DialogItemTemplate& item : tpl.items) {
      if (item.windowClass == ControlClass::kButton &&
          (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        m_defaultId = item.id;
      }
    }
  }

  DWORD GetStyle() const override { return m_template.style; }

  CString GetItemText(int id) const override {
    return CString(varnex::encoding::Utf16ToGbk(m_real.GetItemText(id)));
  }

  void SetItemText(int id, const CString& text) override {
    m_real.SetItemText(
        id, varnex::encoding::GbkToUtf16(std::string_view(text.GetString(), text.GetLength())));
  }

  void SetIcon(HICON icon, BOOL big) override {
    if (icon != nullptr) m_real.SetIcon(Picture(icon), big != FALSE);
  }

  void FocusFirstTabStop() override { m_real.FocusFirstTabStop(); }
  BOOL IsIconic() const override { return m_real.IsIconic() ? TRUE : FALSE; }

  CRect GetClientRect() const override {
    int width = 0;
    int height = 0;
    m_real.GetClientSize(width, height);
    return CRect(0, 0, width, height);
  }

  void RunModalLoop() override {
    if (!m_ended) m_real.RunModalLoop(m_defaultId, m_ended);
  }
  void EndModalLoop() override { m_ended = true; }

  HDC BeginPaint() override { return static_cast<HDC>(m_real.BeginPaint()); }
  void EndPaint(HDC) override { m_real.EndPaint(); }
  void DrawIcon(HDC dc, int x, int y, HICON icon) override {
    if (icon != nullptr) m_real.DrawIcon(dc, x, y, Picture(icon));
  }
  void PaintDefault() override { m_default = true; }
  void DefaultSystemCommand() override { m_default = true; }

  void AppendSystemMenu(UINT flags, UINT id, const CString& text) override {
    m_real.AppendSystemMenu(
        flags, id,
        varnex::encoding::GbkToUtf16(std::string_view(text.GetString(), text.GetLength())));
  }
  void RevertSystemMenu() override { m_real.RevertSystemMenu(); }

 private:
  bool OnMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                 std::intptr_t& result) override {
    switch (message) {
      case WM_QUERYDRAGICON:
        result = m_real.BigIconHandle();
        return result != 0;
      case WM_PAINT:
      case WM_SYSCOMMAND:
        // Handled unless the program's handler asks for the default.
        m_default = false;
        m_owner.SendMessage(message, wParam, lParam);
        return !m_default;
      default:
        m_owner.SendMessage(message, wParam, lParam);
        return true;
    }
  }

  CDialog& m_owner;
  const DialogTemplate& m_template;
  win32::RealDialog m_real;
  int m_defaultId = IDOK;
  bool m_ended = false;
  bool m_default = false;
};

}  // namespace

std::unique_ptr<NativeWindow> CreateNativeDialog(CDialog& owner, const DialogTemplate& tpl,
                                                 NativeWindow* parent) {
  return std::make_unique<Win32DialogWindow>(owner, tpl, static_cast<Win32DialogWindow*>(parent));
}

int NativeSystemMetric(int index) { return win32::SystemMetric(index); }

}  // namespace afx
