#include "cli/messages.h"

#include "encoding/encoding.h"
#include "engine/chem_equation.h"
#include "engine/limits.h"

namespace varnex::cli {
namespace {

struct EnglishText {
  ErrorCode code;
  const char* text;
};

// One row per code the engine reports; the Chinese texts are looked up by the
// same codes.
constexpr EnglishText kEnglishTexts[] = {
    {kErrEmpty, "The equation is empty"},
    {kErrIllegalChar, "The equation contains illegal characters"},
    {kErrLetterCase, "Element symbols are written wrongly, for example in the wrong letter case"},
    {kErrNotEquation, "This is not a chemical equation"},
    {kErrCoefficient, "Some terms of the equation already have coefficients; remove them"},
    {kErrManyEquals, "Format error: more than one equals sign"},
    {kErrBrackets, "Brackets do not match"},
    {kErrOneSide, "An element occurs on one side of the equation but not on the other"},
    {kErrZeroCount, "An atom count must not be zero"},
    {kErrUnbalanceable, "This chemical equation is wrong and cannot be balanced; check it"},
    {kErrTooLong,
     "The equation is too long: each side may have at most 49 characters and at most 20 terms"},
    {kErrNumberTooLarge, "A number is too large: counts and multipliers may be at most 9999"},
};

}  // namespace

Messages::Messages(Language language) {
  for (const EnglishText& row : kEnglishTexts) {
    m_texts.emplace_back(row.code,
                         language == Language::kEnglish
                             ? std::string(row.text)
                             : encoding::GbkToUtf8(CChemEquation::GetErrorText(row.code)));
  }
}

std::string_view Messages::Text(int code) const {
  for (const auto& [known, text] : m_texts) {
    if (known == code) return text;
  }
  return {};
}

}  // namespace varnex::cli
