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

// Decimal(v) into *out, values of one machine word written straight from it.
void AssignDecimal(const BigInt& v, std::string* out) {
  const auto& digits = v.backend();
  if (digits.size() == 1 && *digits.limbs() <= uint64_t(INT64_MAX)) {
    const auto magnitude = int64_t(*digits.limbs());
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, v.sign() < 0 ? -magnitude : magnitude);
    out->assign(text, end.ptr);
    return;
  }
  *out = Decimal(v);
}

// The numbers in decimal, into the strings *out already holds.
void AssignDecimals(const std::vector<BigInt>& numbers, std::vector<std::string>* out) {
  out->resize(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) AssignDecimal(numbers[i], &(*out)[i]);
}

std::vector<std::string> Decimals(const std::vector<BigInt>& numbers) {
  std::vector<std::string> out;
  AssignDecimals(numbers, &out);
  return out;
}

}  // namespace

AnswerText Describe(const Answer& a, Language language) {
  AnswerText text;
  Describe(a, language, &text);
  return text;
}

void Describe(const Answer& a, Language language, AnswerText* out) {
  AnswerText& text = *out;
  text.message.clear();
  if (a.code != 0) text.message = Message(a, language);
  text.column = 0;
  if (a.error.code != 0 && HasColumn(a.error.problem) && !a.strict) {
    text.column = ColumnOf(a.equation, a.error.offset);
  }
  text.explanation.clear();
  AppendExplanation(a, language, &text.explanation);
  const size_t terms = a.reading.ok() ? a.reading.terms.size() : 0;
  text.terms.resize(terms);
  for (size_t i = 0; i < terms; ++i) {
    const Term& t = a.reading.terms[i];
    TermText& term = text.terms[i];
    term.readAs.clear();
    AppendDisplayTerm(a.reading, t, &term.readAs);
    term.typedCoefficient.clear();
    if (t.hasCoefficient) AssignDecimal(TypedCoefficient(a.reading, t), &term.typedCoefficient);
  }
  text.hasDisplay = false;
  text.display.clear();
  text.coefficients.clear();
  if (a.code == 0) {
    AssignDecimals(a.coefficients, &text.coefficients);
    if (a.reading.ok() && a.coefficients.size() == a.reading.terms.size()) {
      text.hasDisplay = true;
      // The equation is made of the terms just written.
      AppendDisplayEquation(a, text.terms, &text.display);
    }
  }
  AssignDecimals(a.smallestCoefficients, &text.smallestCoefficients);
  text.family.clear();
  if (a.dimension > 1) {
    for (const std::vector<BigInt>& row : a.family) text.family.push_back(Decimals(row));
  }
}

}  // namespace varnex::notation
