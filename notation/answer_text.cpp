#include "notation/answer_text.h"

#include <charconv>
#include <cstdint>

#include "solver/decimal.h"

namespace varnex::notation {
namespace {

bool HasColumn(Problem p) {
  return p != Problem::kNone && p != Problem::kEmpty && p != Problem::kNoArrow &&
         p != Problem::kTooLong && p != Problem::kTooManyTerms;
}

// Decimal(v), with values of one machine word written straight from it.
std::string DecimalText(const BigInt& v) {
  const auto& digits = v.backend();
  if (digits.size() == 1 && *digits.limbs() <= uint64_t(INT64_MAX)) {
    const auto magnitude = int64_t(*digits.limbs());
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, v.sign() < 0 ? -magnitude : magnitude);
    return std::string(text, end.ptr);
  }
  return Decimal(v);
}

std::vector<std::string> Decimals(const std::vector<BigInt>& numbers) {
  std::vector<std::string> out;
  out.reserve(numbers.size());
  for (const BigInt& v : numbers) out.push_back(DecimalText(v));
  return out;
}

}  // namespace

AnswerText Describe(const Answer& a, Language language) {
  AnswerText text;
  if (a.code != 0) text.message = Message(a, language);
  if (a.error.code != 0 && HasColumn(a.error.problem) && !a.strict) {
    text.column = ColumnOf(a.equation, a.error.offset);
  }
  text.explanation = Explanation(a, language);
  if (a.reading.ok()) {
    text.terms.reserve(a.reading.terms.size());
    for (const Term& t : a.reading.terms) {
      text.terms.push_back({DisplayTerm(a.reading, t),
                            t.hasCoefficient ? Decimal(TypedCoefficient(a.reading, t)) : ""});
    }
  }
  if (a.code == 0) {
    text.coefficients = Decimals(a.coefficients);
    if (a.reading.ok() && a.coefficients.size() == a.reading.terms.size()) {
      text.hasDisplay = true;
      // The equation is made of the terms just written.
      text.display = DisplayEquation(a, text.terms);
    }
  }
  text.smallestCoefficients = Decimals(a.smallestCoefficients);
  if (a.dimension > 1) {
    for (const std::vector<BigInt>& row : a.family) text.family.push_back(Decimals(row));
  }
  return text;
}

}  // namespace varnex::notation
