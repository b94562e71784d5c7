// Terms and equations in Unicode: subscript counts, superscript charges, the
// middle dot of hydrates.
#include <cstring>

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
  // The formula goes through a buffer on the stack, appended in few steps.
  char buffer[96];
  size_t n = 0;
  const auto put = [&](std::string_view s) {
    if (n + s.size() > sizeof buffer) {
      out.append(buffer, n);
      n = 0;
    }
    std::memcpy(buffer + n, s.data(), s.size());
    n += s.size();
  };
  bool afterUnit = false;
  for (uint32_t p = t.textBegin; p < t.formulaEnd;) {
    const Glyph g = DecodeGlyph(r.text, p);
    switch (g.kind) {
      case GlyphKind::kUpper:
      case GlyphKind::kLower:
      case GlyphKind::kClose:
        put(std::string_view(&g.ascii, 1));
        afterUnit = true;
        break;
      case GlyphKind::kOpen:
        put(std::string_view(&g.ascii, 1));
        afterUnit = false;
        break;
      case GlyphKind::kDigit:
        if (afterUnit) {
          put(kSubscripts[g.digit]);
        } else {
          const char digit = char('0' + g.digit);
          put(std::string_view(&digit, 1));
        }
        break;
      case GlyphKind::kSubDigit:
        put(kSubscripts[g.digit]);
        break;
      case GlyphKind::kDot:
        put("·");
        afterUnit = false;
        break;
      default:
        break;
    }
    p = g.end;
  }
  out.append(buffer, n);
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

// The balanced equation appended to *out, each term written by term(i, out).
template <class WriteTerm>
void JoinEquation(const Answer& a, const WriteTerm& term, std::string* out) {
  const Reading& r = a.reading;
  // Room for the usual equation at once: each term's text, a third larger in
  // Unicode, with its coefficient and the separator before it.
  size_t room = out->size();
  for (const Term& t : r.terms) room += (t.textEnd - t.textBegin) * 2 + 8;
  out->reserve(room);
  for (size_t i = 0; i < r.terms.size(); ++i) {
    if (i > 0) *out += int(i) == r.reactants ? ArrowText(r) : r.terms[i].subtracted ? " − " : " + ";
    if (i < a.coefficients.size() && a.coefficients[i] > 1) AppendDecimal(a.coefficients[i], out);
    term(i, out);
  }
}

}  // namespace

std::string DisplayEquation(const Answer& a) {
  std::string out;
  JoinEquation(
      a, [&](size_t i, std::string* o) { AppendDisplayTerm(a.reading, a.reading.terms[i], o); },
      &out);
  return out;
}

void AppendDisplayEquation(const Answer& a, const std::vector<TermText>& terms, std::string* out) {
  JoinEquation(
      a, [&](size_t i, std::string* o) { *o += terms[i].readAs; }, out);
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
