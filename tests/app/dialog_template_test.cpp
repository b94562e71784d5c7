// The bytes of the extended dialog template that the Win32 back end hands to
// the system's dialog manager, read back field by field.
#include "platform/win32/dialog_template.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using afx::ControlClass;
using afx::DialogItemTemplate;
using afx::DialogTemplate;

// Reads the template's little-endian fields in order.
class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}
  WORD Word() {
    EXPECT_LE(m_pos + 2, m_bytes.size());
    if (m_pos + 2 > m_bytes.size()) return 0;
    WORD v = static_cast<WORD>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
    m_pos += 2;
    return v;
  }
  DWORD Dword() {
    DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  BYTE Byte() { return m_pos < m_bytes.size() ? m_bytes[m_pos++] : 0; }
  std::u16string Text() {
    std::u16string text;
    while (WORD c = Word()) text += static_cast<char16_t>(c);
    return text;
  }
  size_t Position() const { return m_pos; }
  bool AtEnd() const { return m_pos == m_bytes.size(); }

 private:
  const std::vector<std::uint8_t>& m_bytes;
  size_t m_pos = 0;
};

constexpr DialogItemTemplate kItems[] = {
    {ControlClass::kEdit, 1000, nullptr, 9, 23, 216, 14, 0x50810084, 0},
    {ControlClass::kStatic, -1, u"请输入:", 9, 7, 95, 8, 0x50020000, 0},
    {ControlClass::kButton, 1001, u"配平", 153, 79, 50, 13, 0x50010000, 0x200},
};

constexpr DialogTemplate kTemplate = {102, 0x0804, 0x90C800C8, 0x00040000,      3,
                                      4,   239,    99,         u"Varnex 配平",  9,
                                      400, 1,      134,        u"MS Shell Dlg", kItems};

TEST(DialogTemplateBytes, HeaderItemsAndAlignmentReadBack) {
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "visible" : "hidden");
    std::vector<std::uint8_t> bytes = afx::win32::BuildDialogTemplate(kTemplate, visible);
    Reader r(bytes);
    EXPECT_EQ(r.Word(), 1);       // extended template, version 1
    EXPECT_EQ(r.Word(), 0xFFFF);  // its signature
    EXPECT_EQ(r.Dword(), 0u);     // help id
    EXPECT_EQ(r.Dword(), 0x00040000u);
    EXPECT_EQ(r.Dword(), visible ? 0x90C800C8u : 0x80C800C8u);
    EXPECT_EQ(r.Word(), 3);
    EXPECT_EQ(r.Word(), 3);
    EXPECT_EQ(r.Word(), 4);
    EXPECT_EQ(r.Word(), 239);
    EXPECT_EQ(r.Word(), 99);
    EXPECT_EQ(r.Word(), 0);  // no menu
    EXPECT_EQ(r.Word(), 0);  // the standard dialog class
    EXPECT_EQ(r.Text(), u"Varnex 配平");
    EXPECT_EQ(r.Word(), 9);
    EXPECT_EQ(r.Word(), 400);
    EXPECT_EQ(r.Byte(), 1);
    EXPECT_EQ(r.Byte(), 134);
    EXPECT_EQ(r.Text(), u"MS Shell Dlg");
    for (const DialogItemTemplate& item : kItems) {
      SCOPED_TRACE(item.id);
      while (r.Position() % 4 != 0) EXPECT_EQ(r.Byte(), 0);
      EXPECT_EQ(r.Dword(), 0u);
      EXPECT_EQ(r.Dword(), item.exStyle);
      EXPECT_EQ(r.Dword(), item.style);
      EXPECT_EQ(static_cast<short>(r.Word()), item.x);
      EXPECT_EQ(static_cast<short>(r.Word()), item.y);
      EXPECT_EQ(static_cast<short>(r.Word()), item.cx);
      EXPECT_EQ(static_cast<short>(r.Word()), item.cy);
      EXPECT_EQ(r.Dword(), static_cast<DWORD>(item.id));
      EXPECT_EQ(r.Word(), 0xFFFF);
      EXPECT_EQ(r.Word(), afx::win32::ClassAtom(item.windowClass));
      EXPECT_EQ(r.Text(), item.text != nullptr ? item.text : u"");
      EXPECT_EQ(r.Word(), 0);  // no creation data
    }
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(DialogTemplateBytes, PredefinedClassAtoms) {
  EXPECT_EQ(afx::win32::ClassAtom(ControlClass::kButton), 0x0080);
  EXPECT_EQ(afx::win32::ClassAtom(ControlClass::kEdit), 0x0081);
  EXPECT_EQ(afx::win32::ClassAtom(ControlClass::kStatic), 0x0082);
}

// Without DS_SETFONT the template carries no font fields: the first item
// follows the caption.
TEST(DialogTemplateBytes, NoFontWithoutSetFont) {
  DialogTemplate tpl = kTemplate;
  tpl.style &= ~DS_SETFONT;
  tpl.caption = u"ab";  // 30 bytes of header, 6 of caption: the item starts at 36
  tpl.items = std::span(kItems, 1);
  std::vector<std::uint8_t> bytes = afx::win32::BuildDialogTemplate(tpl, true);
  ASSERT_GT(bytes.size(), 40u);
  EXPECT_EQ(bytes[36 + 8], 0x84);  // the first item's style, low byte
}

}  // namespace
