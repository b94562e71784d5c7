// Terms and equations in Unicode: subscript counts, superscript charges, the
// middle dot of hydrates.
#include "notation/answer.h"
#include "notation/answer_text.h"
#include "notation/glyph.h"
#include "solver/decimal.h"

namespace varnex::notation {
namespace {

constexpr std::string_view kSubscripts[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
constexpr std::string_view kSuperscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

void AppendSuperscript(int64_t v, std::string* out) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = char(v % 10);
    v /= 10;
  } while (v > 0);
  while (n > 0) *out += kSuperscripts[int(digits[--n])];
}

std::string_view ArrowText(const Reading& r) {
  switch (r.arrowKind) {
    case ArrowKind::kBoth:
      return " ⇌ ";
    case ArrowKind::kForward:
      return " → ";
    default:
      return " = ";
  }
}

}  // namespace

void AppendDisplayTerm(const Reading& r, const Term& t, std::string* text) {
  std::string& out = *text;
  if (t.electron) {
    out += "e⁻";
    return;
  }
  bool afterUnit = false;
  for (uint32_t p = t.textBegin; p < t.formulaEnd;) {
    const Glyph g = DecodeGlyph(r.text, p);
    switch (g.kind) {
      case GlyphKind::kUpper:
      case GlyphKind::kLower:
      case GlyphKind::kClose:
        out.push_back(g.ascii);
        afterUnit = true;
        break;
      case GlyphKind::kOpen:
        out.push_back(g.ascii);
        afterUnit = false;
        break;
      case GlyphKind::kDigit:
        if (afterUnit) {
          out += kSubscripts[g.digit];
        } else {
          out.push_back(char('0' + g.digit));
        }
        break;
      case GlyphKind::kSubDigit:
        out += kSubscripts[g.digit];
        break;
      case GlyphKind::kDot:
        out += "·";
        afterUnit = false;
        break;
      default:
        break;
    }
    p = g.end;
  }
  if (t.charge != 0) {
    const int64_t magnitude = t.charge < 0 ? -t.charge : t.charge;
    if (magnitude != 1) AppendSuperscript(magnitude, &out);
    out += t.charge < 0 ? "⁻" : "⁺";
  }
  static constexpr std::string_view kStates[] = {"", "(s)", "(l)", "(g)", "(aq)", "(稀)", "(浓)"};
  out += kStates[int(t.state)];
  out += r.text.substr(t.annotationBegin, t.annotationEnd - t.annotationBegin);
  if (t.mark == Mark::kUp) out += "↑";
  if (t.mark == Mark::kDown) out += "↓";
}

std::string DisplayTerm(const Reading& r, const Term& t) {
  std::string out;
  AppendDisplayTerm(r, t, &out);
  return out;
}

namespace {

// The balanced equation, each term written by term(i, out).
template <class WriteTerm>
std::string JoinEquation(const Answer& a, const WriteTerm& term) {
  const Reading& r = a.reading;
  std::string out;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    if (i > 0) out += int(i) == r.reactants ? ArrowText(r) : r.terms[i].subtracted ? " − " : " + ";
    if (i < a.coefficients.size() && a.coefficients[i] > 1) AppendDecimal(a.coefficients[i], &out);
    term(i, &out);
  }
  return out;
}

}  // namespace

std::string DisplayEquation(const Answer& a) {
  return JoinEquation(a, [&](size_t i, std::string* out) {
    AppendDisplayTerm(a.reading, a.reading.terms[i], out);
  });
}

std::string DisplayEquation(const Answer& a, const std::vector<TermText>& terms) {
  return JoinEquation(a, [&](size_t i, std::string* out) { *out += terms[i].readAs; });
}

std::string BalancingText(const Reading& r, const std::vector<BigInt>& coefficients) {
  std::string out;
  bool first = true;
  for (size_t i = 0; i < r.terms.size() && i < coefficients.size(); ++i) {
    if (int(i) == r.reactants) {
      out += "=";
      first = true;
    }
    if (coefficients[i] == 0) continue;
    if (!first || r.terms[i].subtracted) out += r.terms[i].subtracted ? "-" : "+";
    first = false;
    if (coefficients[i] > 1) out += Decimal(coefficients[i]);
    out += r.TermText(r.terms[i]);
  }
  return out;
}

}  // namespace varnex::notation
