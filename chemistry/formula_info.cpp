#include "chemistry/formula_info.h"

#include "chemistry/elements.h"
#include "chemistry/small_rational.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

// A decimal text of the mass tables ("35.5", "15.999"; at most four places)
// as a whole number of ten-thousandths.
constexpr int64_t kScale = 10000;
int64_t TenThousandths(std::string_view text) {
  int64_t whole = 0, scale = kScale;
  bool fraction = false;
  for (char ch : text) {
    if (ch == '.') {
      fraction = true;
      continue;
    }
    whole = whole * 10 + (ch - '0');
    if (fraction) scale /= 10;
  }
  return whole * scale;
}

// The same as an exact fraction.
BigRational FromDecimal(std::string_view text) {
  return BigRational(BigInt(TenThousandths(text)), BigInt(kScale));
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Digits of a number times 10^places, written with the decimal point and
// without trailing zeros ("35450", 3 gives "35.45").
std::string WithPoint(std::string s, int places) {
  if (places == 0) return s;
  while (s.size() <= size_t(places)) s.insert(s.begin(), '0');
  s.insert(s.end() - places, '.');
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

std::optional<BigRational> TextbookMass(int element) {
  const std::string_view text = TextbookMassText(element);
  if (text.empty()) return std::nullopt;
  return FromDecimal(text);
}

BigRational StandardAtomicWeight(int element) { return FromDecimal(StandardWeightText(element)); }

std::string MassText(const BigRational& mass) {
  // On the machine where the fraction fits and its decimal ends within 8
  // places: the digits are n * 10^places / d.
  SmallRational small;
  if (ToSmall(mass, &small) && small.numerator() >= 0) {
    __int128 power = 1;
    int places = 0;
    while (places < 8 && power % small.denominator() != 0) {
      power *= 10;
      ++places;
    }
    const __int128 digits = small.numerator() * (power / small.denominator());
    if (power % small.denominator() == 0 && digits <= INT64_MAX) {
      char buffer[24];
      const int n = WriteDecimal(int64_t(digits), buffer);
      return WithPoint(std::string(buffer, size_t(n)), places);
    }
  }
  BigRational m = mass;
  int places = 0;
  while (Denominator(m) != 1 && places < 8) {
    m *= 10;
    ++places;
  }
  // Not a finite decimal within 8 places: rounded to 8.
  BigInt digits = Numerator(m) / Denominator(m);
  if (Denominator(m) != 1 && 2 * (Numerator(m) % Denominator(m)) >= Denominator(m)) digits += 1;
  return WithPoint(Decimal(digits), places);
}

FormulaInfo DescribeFormula(std::string_view formula) {
  FormulaInfo info;
  info.formula = std::string(Trim(formula));
  // Read as the one reactant of an equation, the way every term is read.
  const std::string text = info.formula + "=" + info.formula;
  notation::Reading r;
  notation::Read(text, notation::PlusRule::kTextbook, notation::BareSignRule::kDigitIsCharge, &r);
  if (!r.ok()) {
    info.error = r.error;
    if (info.error.offset > info.formula.size()) info.error.offset = uint32_t(info.formula.size());
    return info;
  }
  if (r.terms.size() != 2 || r.reactants != 1 || r.terms[0].electron || r.terms[0].hasCoefficient) {
    info.error.code = 4;
    info.error.problem = notation::Problem::kMissingTerm;
    return info;
  }
  const notation::Term& t = r.terms[0];
  info.elements.assign(r.atoms.begin() + t.atomsBegin, r.atoms.begin() + t.atomsEnd);
  info.charge = t.charge;
  info.states = OxidationStates(r, t);
  // In ten-thousandths on the machine; exact fractions where that overflows.
  int64_t relativeSum = 0, molarSum = 0;
  bool textbook = true, fits = true;
  for (const notation::ElementCount& e : info.elements) {
    const std::string_view text = TextbookMassText(e.element);
    int64_t part = 0;
    if (text.empty()) {
      textbook = false;
    } else {
      fits = fits && !__builtin_mul_overflow(TenThousandths(text), e.count, &part) &&
             !__builtin_add_overflow(relativeSum, part, &relativeSum);
    }
    fits = fits &&
           !__builtin_mul_overflow(TenThousandths(StandardWeightText(e.element)), e.count, &part) &&
           !__builtin_add_overflow(molarSum, part, &molarSum);
  }
  if (fits) {
    if (textbook) info.relativeMass = BigRational(BigInt(relativeSum), BigInt(kScale));
    info.molarMass = BigRational(BigInt(molarSum), BigInt(kScale));
    return info;
  }
  BigRational relative = 0, molar = 0;
  textbook = true;
  for (const notation::ElementCount& e : info.elements) {
    const std::optional<BigRational> m = TextbookMass(e.element);
    if (m) {
      relative += *m * e.count;
    } else {
      textbook = false;
    }
    molar += StandardAtomicWeight(e.element) * e.count;
  }
  if (textbook) info.relativeMass = relative;
  info.molarMass = molar;
  return info;
}

}  // namespace varnex::chemistry
