#include "platform/win32/dialog_template.h"

namespace afx::win32 {
namespace {

class Writer {
 public:
  void Word(WORD v) {
    m_bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void Dword(DWORD v) {
    Word(static_cast<WORD>(v & 0xFFFF));
    Word(static_cast<WORD>(v >> 16));
  }
  void Short(short v) { Word(static_cast<WORD>(v)); }
  void Byte(BYTE v) { m_bytes.push_back(v); }
  // A NUL-terminated UTF-16 string; nullptr writes the empty one.
  void Text(const char16_t* text) {
    for (const char16_t* p = text; p != nullptr && *p != 0; ++p) Word(*p);
    Word(0);
  }
  void AlignToDword() {
    while (m_bytes.size() % 4 != 0) m_bytes.push_back(0);
  }
  std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace

WORD ClassAtom(ControlClass windowClass) {
  switch (windowClass) {
    case ControlClass::kButton:
      return 0x0080;
    case ControlClass::kEdit:
      return 0x0081;
    case ControlClass::kStatic:
      return 0x0082;
  }
  return 0x0082;
}

std::vector<std::uint8_t> BuildDialogTemplate(const DialogTemplate& tpl, bool visible) {
  Writer w;
  w.Word(1);       // version of the extended template
  w.Word(0xFFFF);  // its signature
  w.Dword(0);      // help id
  w.Dword(tpl.exStyle);
  w.Dword(visible ? tpl.style : tpl.style & ~WS_VISIBLE);
  w.Word(static_cast<WORD>(tpl.items.size()));
  w.Short(tpl.x);
  w.Short(tpl.y);
  w.Short(tpl.cx);
  w.Short(tpl.cy);
  w.Word(0);  // no menu
  w.Word(0);  // the standard dialog class
  w.Text(tpl.caption);
  if (tpl.style & DS_SETFONT) {
    w.Word(tpl.pointSize);
    w.Word(tpl.weight);
    w.Byte(tpl.italic);
    w.Byte(tpl.charset);
    w.Text(tpl.typeface);
  }
  for (const DialogItemTemplate& item : tpl.items) {
    w.AlignToDword();
    w.Dword(0);  // help id
    w.Dword(item.exStyle);
    w.Dword(item.style);
    w.Short(item.x);
    w.Short(item.y);
    w.Short(item.cx);
    w.Short(item.cy);
    w.Dword(static_cast<DWORD>(item.id));  // -1 stays 0xFFFFFFFF
    w.Word(0xFFFF);
    w.Word(ClassAtom(item.windowClass));
    w.Text(item.text);
    w.Word(0);  // no creation data
  }
  return w.Take();
}

}  // namespace afx::win32
