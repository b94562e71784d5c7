#include "cli/messages.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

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

// Owns one iconv descriptor so that every way out of GbkToUtf8 closes it.
class GbkConverter {
 public:
  GbkConverter() : m_cd(iconv_open("UTF-8", "GBK")) {
    if (m_cd == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("no GBK to UTF-8 converter: ") + std::strerror(errno));
    }
  }
  ~GbkConverter() { iconv_close(m_cd); }
  GbkConverter(const GbkConverter&) = delete;
  GbkConverter& operator=(const GbkConverter&) = delete;

  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  GbkConverter converter;
  // A GBK character of one byte is ASCII (one UTF-8 byte); one of two bytes
  // becomes at most three UTF-8 bytes.
  std::string utf8(gbk.size() * 2, '\0');
  // iconv takes a non-const input pointer but does not write through it.
  char* in = const_cast<char*>(gbk.data());
  size_t inLeft = gbk.size();
  char* out = utf8.data();
  size_t outLeft = utf8.size();
  if (iconv(converter.get(), &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) {
    throw std::invalid_argument(std::string("text is not GBK: ") + std::strerror(errno));
  }
  utf8.resize(utf8.size() - outLeft);
  return utf8;
}

Messages::Messages(Language language) {
  for (const EnglishText& row : kEnglishTexts) {
    m_texts.emplace_back(row.code, language == Language::kEnglish
                                       ? std::string(row.text)
                                       : GbkToUtf8(CChemEquation::GetErrorText(row.code)));
  }
}

std::string_view Messages::Text(int code) const {
  for (const auto& [known, text] : m_texts) {
    if (known == code) return text;
  }
  return {};
}

}  // namespace varnex::cli
