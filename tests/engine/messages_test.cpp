// The one table of messages: every code has a text in both languages, and the
// engine's GBK messages are the table's Chinese texts.
#include "engine/messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "encoding/encoding.h"
#include "engine/chem_equation.h"

namespace varnex {
namespace {

// Valid UTF-8 comes back unchanged through UTF-16; anything else gains U+FFFD.
bool IsUtf8(std::string_view text) {
  return encoding::Utf16ToUtf8(encoding::Utf8ToUtf16(text)) == text;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

TEST(Messages, EveryCodeHasADistinctUtf8TextInBothLanguages) {
  std::set<std::string_view> seenChinese, seenEnglish;
  for (const MessageRow& row : kMessages) {
    SCOPED_TRACE(row.code);
    const std::string_view zh = MessageOf(row.code, Language::kChinese);
    const std::string_view en = MessageOf(row.code, Language::kEnglish);
    EXPECT_FALSE(zh.empty());
    EXPECT_TRUE(IsUtf8(zh));
    EXPECT_FALSE(IsAscii(zh));
    EXPECT_FALSE(en.empty());
    EXPECT_TRUE(IsAscii(en));
    EXPECT_TRUE(seenChinese.insert(zh).second) << "repeated: " << zh;
    EXPECT_TRUE(seenEnglish.insert(en).second) << "repeated: " << en;
  }
}

TEST(Messages, KnownTexts) {
  static const struct {
    int code;
    Language language;
    const char* text;
  } cases[] = {
      {kErrEmpty, Language::kChinese, "方程式不能为空"},
      {kErrLetterCase, Language::kChinese, "化学元素输入格式错误.例如,大小写错误"},
      {kErrUnbalanceable, Language::kChinese, "该式是一个错误的化学方程式，故不可能配平，请检查"},
      {kErrEmpty, Language::kEnglish, "The equation is empty"},
      {kErrUnbalanceable, Language::kEnglish,
       "This chemical equation is wrong and cannot be balanced; check it"},
      {kErrNumberTooLarge, Language::kEnglish,
       "A number is too large: counts and multipliers may be at most 9999"},
      {kOk, Language::kChinese, ""},
      {11, Language::kEnglish, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(MessageOf(c.code, c.language), c.text);
  }
}

// The engine's GBK bytes are made from the table at build time: each of its
// codes has a message, converted back it is the table's text, and no other
// code has one. A code the engine gains later must not print an empty line
// in one language.
TEST(Messages, EngineTextsAreTheTablesInGbk) {
  for (int code = -2; code <= 100; ++code) {
    SCOPED_TRACE(code);
    const char* gbk = CChemEquation::GetErrorText(code);
    const bool engineCode = code >= kErrEmpty && code <= kLastEngineCode &&
                            !MessageOf(code, Language::kChinese).empty();
    EXPECT_EQ(*gbk != '\0', engineCode);
    EXPECT_EQ(MessageOf(code, Language::kChinese).empty(),
              MessageOf(code, Language::kEnglish).empty());
    if (engineCode) {
      EXPECT_FALSE(IsAscii(gbk));
      EXPECT_EQ(encoding::GbkToUtf8(gbk), MessageOf(code, Language::kChinese));
    }
  }
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22}) {
    SCOPED_TRACE(code);
    EXPECT_GT(std::strlen(CChemEquation::GetErrorText(code)), 0u);
  }
}

}  // namespace
}  // namespace varnex
