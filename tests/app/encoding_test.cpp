// Conversion between the program's GBK text and the UTF-8 of the widgets and
// the UTF-16 of the resources.
#include "platform/encoding.h"

#include <gtest/gtest.h>

namespace {

using afx::encoding::GbkToUtf8;
using afx::encoding::Utf16ToGbk;
using afx::encoding::Utf16ToUtf8;
using afx::encoding::Utf8ToGbk;

TEST(Encoding, RoundTripsTextThatGbkHolds) {
  const struct {
    const char* utf8;
    const char* gbk;
  } cases[] = {
      {"", ""},
      {"2H2+O2=2H2O", "2H2+O2=2H2O"},
      {"方程式不能为空", "\xB7\xBD\xB3\xCC\xCA\xBD\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5"},
      {"，", "\xA3\xAC"},  // the full-width comma of message 10
      {"＋", "\xA3\xAB"},
      {"€", "\x80"},  // code page 936's one single byte above 0x7F
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
  }
}

// Whatever is typed must reach the engine as bytes it rejects, never vanish.
TEST(Encoding, CharacterGbkCannotHoldBecomesFullWidthQuestionMark) {
  const struct {
    const char* utf8;
    const char* gbk;
  } cases[] = {
      {"H2O\U0001F600", "H2O\xA3\xBF"},                // four UTF-8 bytes, one mark
      {"\U0001F600\U0001F600=", "\xA3\xBF\xA3\xBF="},  // each character its own mark
      {"a\xFFz", "a\xA3\xBFz"},                        // a byte that is not UTF-8
      {"ab\xE6\x96", "ab\xA3\xBF"},                    // a sequence cut off at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string gbk = Utf8ToGbk(c.utf8);
    EXPECT_EQ(gbk, c.gbk);
  }
}

TEST(Encoding, BytesThatAreNotGbkShowAsReplacementCharacter) {
  const struct {
    const char* gbk;
    const char* utf8;
  } cases[] = {
      {"H\xFFO", "H\xEF\xBF\xBDO"},
      {"H2O\xB7", "H2O\xEF\xBF\xBD"},  // a lead byte without its trail byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gbk);
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
  }
}

TEST(Encoding, ConvertsResourceTextsFromUtf16) {
  EXPECT_EQ(Utf16ToUtf8(u"请输入待配平的化学方程式:"), "请输入待配平的化学方程式:");
  EXPECT_EQ(Utf16ToGbk(u"配平"), "\xC5\xE4\xC6\xBD");
  EXPECT_EQ(Utf16ToUtf8(u"Varnex \U0001F600"), "Varnex \U0001F600");  // a surrogate pair
  EXPECT_EQ(Utf16ToGbk(u"x\U0001F600y"), "x\xA3\xBFy");
  const char16_t loneSurrogate[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(Utf16ToUtf8(loneSurrogate),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
