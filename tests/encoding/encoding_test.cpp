// The one text conversion of every front end. The same cases run on Linux
// (iconv) and under Wine (the Windows API), so both follow one rule.
#include "encoding/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using varnex::encoding::GbkToUtf16;
using varnex::encoding::GbkToUtf8;
using varnex::encoding::Utf16ToGbk;
using varnex::encoding::Utf16ToUtf8;
using varnex::encoding::Utf8ToGbk;
using varnex::encoding::Utf8ToUtf16;

// Printable bytes for failure messages: "H\xFFO" shows as H\xffO.
std::string Escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    }
  }
  return out;
}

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
      {"A括Z", "A\xC0\xA8Z"},
      {"丂", "\x81\x40"},  // the first character of GBK's extension
      {"€", "\x80"},       // code page 936's one single byte above 0x7F
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Escaped(Utf8ToGbk(c.utf8)), Escaped(c.gbk));
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
    EXPECT_EQ(GbkToUtf16(c.gbk), Utf8ToUtf16(c.utf8));
    EXPECT_EQ(Escaped(Utf16ToGbk(Utf8ToUtf16(c.utf8))), Escaped(c.gbk));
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
      {"\xE0\x80\xAB", "\xA3\xBF"},                    // "+" written overlong
      {"\xED\xA0\x80!", "\xA3\xBF!"},                  // a surrogate written as UTF-8
      {"\xEA\xB0\x80", "\xA3\xBF"},                    // Korean: not in GBK
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Escaped(c.utf8));
    EXPECT_EQ(Escaped(Utf8ToGbk(c.utf8)), Escaped(c.gbk));
  }
}

// Bytes that are not GBK become U+FFFD; the byte after a bad lead byte is
// read afresh, so an ASCII character there survives.
TEST(Encoding, BytesThatAreNotGbkShowAsReplacementCharacter) {
  const struct {
    const char* gbk;
    const char* utf8;
  } cases[] = {
      {"H\xFFO", "H\xEF\xBF\xBDO"},
      {"H2O\xB7", "H2O\xEF\xBF\xBD"},  // a lead byte without its trail byte
      {"\xFF\xFF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\x81\x7F", "\xEF\xBF\xBD\x7F"},  // 0x7F is no trail byte
      {"\xB7=", "\xEF\xBF\xBD="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Escaped(c.gbk));
    EXPECT_EQ(Escaped(GbkToUtf8(c.gbk)), Escaped(c.utf8));
  }
}

TEST(Encoding, ConvertsResourceTextsFromUtf16) {
  EXPECT_EQ(Utf16ToUtf8(u"请输入待配平的化学方程式:"), "请输入待配平的化学方程式:");
  EXPECT_EQ(Utf16ToGbk(u"配平"), "\xC5\xE4\xC6\xBD");
  EXPECT_EQ(Utf16ToUtf8(u"Varnex \U0001F600"), "Varnex \U0001F600");  // a surrogate pair
  EXPECT_EQ(Utf8ToUtf16("Varnex \U0001F600"), u"Varnex \U0001F600");
  EXPECT_EQ(Escaped(Utf16ToGbk(u"x\U0001F600y")), "x\\xa3\\xbfy");
  const char16_t loneSurrogate[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(Utf16ToUtf8(loneSurrogate),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(Escaped(Utf16ToGbk(loneSurrogate)), "a\\xa3\\xbfb");
}

}  // namespace
