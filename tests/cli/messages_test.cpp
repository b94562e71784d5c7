#include "cli/messages.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/chem_equation.h"
#include "engine/limits.h"

namespace varnex::cli {
namespace {

// True when text is valid UTF-8: the strict JSON writer rejects anything else.
bool IsUtf8(const std::string& text) {
  try {
    nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

constexpr ErrorCode kAllCodes[] = {
    kErrEmpty,       kErrIllegalChar,   kErrLetterCase, kErrNotEquation,
    kErrCoefficient, kErrManyEquals,    kErrBrackets,   kErrOneSide,
    kErrZeroCount,   kErrUnbalanceable, kErrTooLong,    kErrNumberTooLarge,
};

TEST(CliMessages, EveryCodeHasADistinctUtf8TextInBothLanguages) {
  const Messages chinese(Language::kChinese);
  const Messages english(Language::kEnglish);
  std::set<std::string_view> seenChinese, seenEnglish;
  for (ErrorCode code : kAllCodes) {
    SCOPED_TRACE(code);
    std::string_view zh = chinese.Text(code);
    std::string_view en = english.Text(code);
    EXPECT_FALSE(zh.empty());
    EXPECT_TRUE(IsUtf8(std::string(zh)));
    EXPECT_FALSE(IsAscii(zh));  // converted from GBK, not passed through as bytes
    EXPECT_FALSE(en.empty());
    EXPECT_TRUE(IsAscii(en));
    EXPECT_TRUE(seenChinese.insert(zh).second) << "repeated: " << zh;
    EXPECT_TRUE(seenEnglish.insert(en).second) << "repeated: " << en;
  }
}

TEST(CliMessages, KnownTexts) {
  static const struct {
    ErrorCode code;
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Messages(c.language).Text(c.code), c.text);
  }
}

// A code the engine gains later must not print an empty line in one language.
TEST(CliMessages, LanguagesCoverExactlyTheEngineCodes) {
  const Messages chinese(Language::kChinese);
  const Messages english(Language::kEnglish);
  for (int code = -2; code <= 100; ++code) {
    SCOPED_TRACE(code);
    const bool engineHasText = *CChemEquation::GetErrorText(code) != '\0';
    EXPECT_EQ(!chinese.Text(code).empty(), engineHasText);
    EXPECT_EQ(!english.Text(code).empty(), engineHasText);
  }
}

}  // namespace
}  // namespace varnex::cli
