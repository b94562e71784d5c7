#include "notation/answer.h"

#include "engine/balance.h"
#include "engine/limits.h"
#include "notation/glyph.h"
#include "solver/decimal.h"
#include "solver/rank.h"

namespace varnex::notation {
namespace {

// The engine's record, one per thread, used again line after line.
Balancer& Engine() {
  thread_local Balancer balancer;
  return balancer;
}

// The engine's answer for the bytes of text as they are; valid until the
// engine's next call.
const EngineAnswer& RunEngine(std::string_view text) { return Engine().Balance(text); }

}  // namespace

int UnbalancedCode(const BalanceAnswer& b) {
  // With the work spent before the first relaxation was solved, no positive
  // balancing was found, but none was ruled out either.
  if (b.kind == BalanceKind::kNotPositive && !b.smallestProven) return kErrUnsettled;
  return kErrUnbalanceable;
}

namespace {

// The codes with which the engine answers a text of the strict grammar.
bool StrictAnswers(int code) {
  return code == kOk || code == kErrOneSide || code == kErrZeroCount || code == kErrUnbalanceable;
}

void AppendCoefficient(const BigInt& c, std::string* out) {
  if (c > 1) AppendDecimal(c, out);
}

// The user's text with each typed coefficient replaced by the balancing's;
// a line number is kept with the spaces after it.
std::string Rebuild(const Reading& r, const std::vector<BigInt>& coefficients) {
  std::string out;
  if (r.terms.empty()) return out;
  uint32_t from = r.labelEnd > r.start ? r.start : r.terms.front().begin;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    const Term& t = r.terms[i];
    out.append(r.text.substr(from, t.begin - from));
    AppendCoefficient(coefficients[i], &out);
    // The spaces after a typed coefficient stay when a coefficient is written.
    from = t.hasCoefficient && coefficients[i] > 1 ? t.coefficientEnd : t.textBegin;
  }
  out.append(r.text.substr(from, r.terms.back().textEnd - from));
  if (r.tailEnd > r.tailBegin) out.append(r.text.substr(r.tailBegin, r.tailEnd - r.tailBegin));
  return out;
}

// The terms' formulas in the strict grammar, joined by "+" and "=", written
// into *out.
void Strip(const Reading& r, std::string* text) {
  std::string& out = *text;
  out.clear();
  for (size_t i = 0; i < r.terms.size(); ++i) {
    if (i > 0) out.push_back(int(i) == r.reactants ? '=' : '+');
    std::string_view f = r.Formula(r.terms[i]);
    for (uint32_t p = 0; p < f.size();) {
      // An ASCII byte of a formula of the strict grammar is written as it is.
      if (static_cast<unsigned char>(f[p]) < 0x80) {
        out.push_back(f[p++]);
        continue;
      }
      const Glyph g = DecodeGlyph(f, p);
      out.push_back(g.kind == GlyphKind::kDigit || g.kind == GlyphKind::kSubDigit
                        ? char('0' + g.digit)
                        : g.ascii);
      p = g.end;
    }
  }
}

int64_t CountOf(const Reading& r, const Term& t, int element) {
  for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) {
    if (r.atoms[i].element == element) return r.atoms[i].count;
  }
  return 0;
}

// The composition's rows: each element in order of first appearance, then
// the charge when a term is charged.
void FindRows(const Reading& r, std::vector<int>* rows) {
  rows->clear();
  rows->reserve(16);
  uint64_t seen[4] = {};  // element indices below 256, one bit each
  bool charged = false;
  for (const Term& t : r.terms) {
    for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) {
      const auto e = unsigned(r.atoms[i].element);
      const uint64_t bit = uint64_t(1) << (e % 64);
      if ((seen[e / 64 % 4] & bit) != 0) continue;
      seen[e / 64 % 4] |= bit;
      rows->push_back(int(e));
    }
    charged = charged || t.charge != 0;
  }
  if (charged) rows->push_back(kChargeRow);
}

// The composition of the reading, its rows as FindRows found them.
Composition BuildComposition(const Reading& r, const std::vector<int>& rows) {
  Composition c;
  c.reactants = r.reactants;
  c.terms = int(r.terms.size());
  c.elements = int(rows.size());
  c.counts.assign(size_t(c.elements) * size_t(c.terms), 0);
  for (int e = 0; e < c.elements; ++e) {
    for (int t = 0; t < c.terms; ++t) {
      const Term& term = r.terms[size_t(t)];
      // A subtracted term counts on the other side.
      const int64_t v =
          rows[size_t(e)] == kChargeRow ? term.charge : CountOf(r, term, rows[size_t(e)]);
      c.counts[size_t(e) * size_t(c.terms) + size_t(t)] = term.subtracted ? -v : v;
    }
  }
  return c;
}

Composition BuildComposition(const Reading& r, std::vector<int>* rows) {
  FindRows(r, rows);
  return BuildComposition(r, *rows);
}

// Rows on one side only. For the charge: charges of one sign all on one side.
void FindOneSide(const Composition& c, const std::vector<int>& rows, Answer* a, bool charge) {
  for (int e = 0; e < c.elements; ++e) {
    if ((rows[size_t(e)] == kChargeRow) != charge) continue;
    bool left = false, right = false, positive = false, negative = false;
    for (int t = 0; t < c.terms; ++t) {
      const int64_t v = c.at(e, t);
      if (v == 0) continue;
      (t < c.reactants ? left : right) = true;
      (v > 0 ? positive : negative) = true;
    }
    if (left != right && !(positive && negative)) {
      a->oneSideRows.push_back(e);
      a->oneSideRight.push_back(right);
    }
  }
}

bool AnyTyped(const Reading& r) {
  for (const Term& t : r.terms) {
    if (t.hasCoefficient) return true;
  }
  return false;
}

void CheckTyped(const Composition& c, Answer* a) {
  const Reading& r = a->reading;
  a->typed = AnyTyped(r);
  if (!a->typed) return;
  // Fractions (1/2, ½) are brought to whole numbers by their common
  // denominator, which changes no equality.
  std::vector<TypedNumber> values;
  BigInt denominator = 1;
  for (const Term& t : r.terms) {
    values.push_back(TypedValue(r, t));
    denominator = boost::multiprecision::lcm(denominator, values.back().denominator);
  }
  std::vector<BigInt> typed;
  for (const TypedNumber& v : values) typed.push_back(v.numerator * (denominator / v.denominator));
  a->typedBalanced = true;
  for (int e = 0; e < c.elements; ++e) {
    BigInt left = 0, right = 0;
    for (int t = 0; t < c.terms; ++t) {
      (t < c.reactants ? left : right) += typed[size_t(t)] * c.at(e, t);
    }
    if (left != right) {
      a->typedBalanced = false;
      a->typedOffRow = e;
      a->typedLeft = left;
      a->typedRight = right;
      return;
    }
  }
}

int64_t Gcd(int64_t x, int64_t y) {
  while (y != 0) {
    const int64_t r = x % y;
    x = y;
    y = r;
  }
  return x < 0 ? -x : x;
}

// The ratio of rows e and f on one side when every term there that holds
// either holds them in the same ratio, lowest terms; false otherwise.
bool SideRatio(const Composition& c, int e, int f, bool right, int64_t* x, int64_t* y) {
  bool any = false;
  for (int t = 0; t < c.terms; ++t) {
    if ((t >= c.reactants) != right) continue;
    const int64_t u = c.at(e, t), v = c.at(f, t);
    if (u == 0 && v == 0) continue;
    if (u <= 0 || v <= 0) return false;
    const int64_t g = Gcd(u, v);
    if (any && (u / g != *x || v / g != *y)) return false;
    *x = u / g;
    *y = v / g;
    any = true;
  }
  return any;
}

// Why an equation with no positive balancing has none, beyond the solver's
// reasons: the charge alone, or two elements in different fixed ratios.
void FindPlainReasons(const Composition& c, Answer* a) {
  const bool charged = !a->rows.empty() && a->rows.back() == kChargeRow;
  if (charged) {
    Composition elements = c;
    elements.elements -= 1;
    elements.counts.resize(size_t(elements.elements) * size_t(elements.terms));
    const BalanceAnswer b = SolveBalance(elements);
    if (b.kind == BalanceKind::kBalanced || b.kind == BalanceKind::kFamily) {
      a->chargeOnly = true;
      return;
    }
  }
  for (int e = 0; e < c.elements; ++e) {
    for (int f = e + 1; f < c.elements; ++f) {
      if (a->rows[size_t(e)] == kChargeRow || a->rows[size_t(f)] == kChargeRow) continue;
      int64_t l[2], r[2];
      if (!SideRatio(c, e, f, false, &l[0], &l[1]) || !SideRatio(c, e, f, true, &r[0], &r[1]))
        continue;
      if (l[0] == r[0] && l[1] == r[1]) continue;
      a->ratioRows[0] = e;
      a->ratioRows[1] = f;
      a->ratioLeft[0] = l[0];
      a->ratioLeft[1] = l[1];
      a->ratioRight[0] = r[0];
      a->ratioRight[1] = r[1];
      return;
    }
  }
}

// A thermochemical equation whose typed coefficients balance keeps them:
// its ΔH belongs to those amounts (H2 + 1/2O2 = H2O ΔH = -285.8 kJ/mol).
void KeepThermochemical(Answer* a) {
  const Reading& r = a->reading;
  if (a->code != kOk || !a->typedBalanced || r.tailEnd <= r.tailBegin || r.terms.empty()) return;
  a->result = std::string(r.text.substr(r.terms.front().begin, r.tailEnd - r.terms.front().begin));
}

void TakeReasons(const BalanceAnswer& b, Answer* a) {
  a->kind = b.kind;
  a->alwaysZero = b.alwaysZero;
  a->otherSide = b.otherSide;
  a->unequalRow = b.unequalElement;
  a->dimension = b.dimension;
}

// A balanced answer's family: several independent balancings, and whether
// the engine's answer is one of smallest sum.
void ExplainFamily(const Composition& c, Answer* a) {
  const BalanceAnswer b = SolveBalance(c);
  a->dimension = b.dimension;
  a->family = b.family;
  BigInt strictSum = 0, smallestSum = 0;
  for (const BigInt& v : a->coefficients) strictSum += v;
  for (const BigInt& v : b.coefficients) smallestSum += v;
  if (b.coefficients.size() == a->coefficients.size() && smallestSum < strictSum) {
    a->smallest = false;
    a->smallestCoefficients = b.coefficients;
  } else if (!b.smallestProven) {
    a->smallest = false;
  }
}

// Everything the explanations need for an answer the engine gave.
void ExplainStrictAnswer(Answer* a) {
  if (!a->reading.ok()) return;
  // The common line: balanced, nothing typed, and the engine's matrix shows
  // one balancing; the composition itself is not needed.
  if (a->code == kOk && !AnyTyped(a->reading) && Engine().OneDimensional()) {
    FindRows(a->reading, &a->rows);
    a->typed = false;
    a->dimension = 1;
    return;
  }
  const Composition c = BuildComposition(a->reading, &a->rows);
  CheckTyped(c, a);
  if (a->code == kErrOneSide) {
    FindOneSide(c, a->rows, a, false);
  } else if (a->code == kErrUnbalanceable) {
    TakeReasons(SolveBalance(c), a);
    FindPlainReasons(c, a);
  } else if (a->code == kOk) {
    a->dimension = NullSpaceDimension(c);
    if (a->dimension > 1) ExplainFamily(c, a);
  }
}

// The smallest-sum balancing of the reading, with its reasons.
void SolveReading(Answer* a) {
  const Composition c = BuildComposition(a->reading, &a->rows);
  CheckTyped(c, a);
  FindOneSide(c, a->rows, a, false);
  if (!a->oneSideRows.empty()) {
    a->code = kErrOneSide;
    return;
  }
  FindOneSide(c, a->rows, a, true);
  if (!a->oneSideRows.empty()) {
    a->code = kErrChargeOneSide;
    return;
  }
  const BalanceAnswer b = SolveBalance(c);
  TakeReasons(b, a);
  if (b.kind == BalanceKind::kBalanced || b.kind == BalanceKind::kFamily) {
    a->code = kOk;
    a->coefficients = b.coefficients;
    a->smallest = b.smallestProven;
    a->family = b.family;
    a->result = Rebuild(a->reading, a->coefficients);
    KeepThermochemical(a);
  } else {
    a->code = UnbalancedCode(b);
    if (a->code == kErrUnbalanceable) FindPlainReasons(c, a);
  }
}

void TakeStrictAnswer(const EngineAnswer& w, std::string_view strictText, Answer* a) {
  a->strictAnswer = true;
  a->code = w.code;
  if (w.code == kOk) {
    a->coefficients.assign(w.coefficients, w.coefficients + w.terms);
    const bool sameText = strictText == a->equation;
    if (!sameText && a->reading.ok() && a->coefficients.size() == a->reading.terms.size()) {
      a->result = Rebuild(a->reading, a->coefficients);
    } else {
      a->result = w.result;
    }
  }
  if (w.code == kErrZeroCount && a->reading.error.problem == Problem::kZeroCount) {
    a->error = a->reading.error;
  }
  ExplainStrictAnswer(a);
  KeepThermochemical(a);
}

void Strict(std::string_view equation, Answer* out) {
  Answer& a = *out;
  a.equation = equation;
  a.strict = true;
  const EngineAnswer& w = RunEngine(equation);
  a.code = w.code;
  a.strictAnswer = true;
  a.result = w.result;
  if (w.code == kOk) a.coefficients.assign(w.coefficients, w.coefficients + w.terms);
  if (StrictAnswers(w.code))
    Read(equation, PlusRule::kStrict, BareSignRule::kDigitIsCharge, &a.reading);
  if (a.reading.ok() && a.code == kOk && a.coefficients.size() != a.reading.terms.size()) {
    a.reading.error.code = kErrNotEquation;
  }
}

// Moves from's room into to, emptied.
template <class T>
void KeepRoom(T& from, T& to) {
  to = std::move(from);
  to.clear();
}

// Empties *a as a fresh Answer would be, keeping the room of the lists and
// strings every answer fills, so that an answer used line after line
// allocates little.
void Clear(Answer* a) {
  Answer fresh;
  KeepRoom(a->reading.terms, fresh.reading.terms);
  KeepRoom(a->reading.atoms, fresh.reading.atoms);
  KeepRoom(a->reading.scratch, fresh.reading.scratch);
  KeepRoom(a->result, fresh.result);
  KeepRoom(a->coefficients, fresh.coefficients);
  KeepRoom(a->rows, fresh.rows);
  *a = std::move(fresh);
}

}  // namespace

BigInt TypedCoefficient(const Reading& r, const Term& t) {
  const TypedNumber v = TypedValue(r, t);
  return v.numerator / v.denominator;
}

TypedNumber TypedValue(const Reading& r, const Term& t) {
  TypedNumber v;
  if (!t.hasCoefficient) return v;
  BigInt whole = 0, numerator = 0;
  bool slash = false, digits = false;
  for (uint32_t p = t.begin; p < t.coefficientEnd;) {
    int n, d;
    if (const uint32_t f = VulgarFractionEnd(r.text.substr(0, t.coefficientEnd), p, &n, &d)) {
      // 1½: the whole part and the fraction.
      v.numerator = (digits ? whole : BigInt(0)) * d + n;
      v.denominator = d;
      return v;
    }
    const Glyph g = DecodeGlyph(r.text, p);
    if (g.kind == GlyphKind::kDigit) {
      (slash ? numerator : whole) = (slash ? numerator : whole) * 10 + g.digit;
      digits = true;
    } else {
      slash = true;  // the '/' of 1/2: the digits after it are the denominator
    }
    p = g.end;
  }
  if (!slash) {
    v.numerator = whole;
  } else {
    v.numerator = whole;
    v.denominator = numerator == 0 ? BigInt(1) : numerator;
    if (numerator == 0) v.numerator = 0;
  }
  return v;
}

Answer BalanceNotation(std::string_view equation, bool strict) {
  Answer a;
  BalanceNotation(equation, strict, &a);
  return a;
}

void BalanceNotation(std::string_view equation, bool strict, Answer* out) {
  Clear(out);
  if (strict) return Strict(equation, out);
  Answer& a = *out;
  a.equation = equation;
  Read(equation, PlusRule::kTextbook, BareSignRule::kDigitIsCharge, &a.reading);
  if (!a.reading.ok()) {
    a.code = a.reading.error.code;
    a.error = a.reading.error;
    return;
  }

  // Terms of the strict grammar: the engine answers the stripped text.
  bool plain = true;
  for (const Term& t : a.reading.terms) plain = plain && t.plain;
  if (plain) {
    // Read by the strict grammar, the text is the same equation.
    // The thread's buffer, used again line after line.
    thread_local std::string stripped;
    Strip(a.reading, &stripped);
    const EngineAnswer& w = RunEngine(stripped);
    if (StrictAnswers(w.code)) {
      TakeStrictAnswer(w, stripped, &a);
      return;
    }
  }

  SolveReading(&a);
  if (a.code != kOk && a.reading.anyAmbiguous) {
    // Fe3+ read as Fe³⁺ does not balance: try the digits as counts (Fe₃⁺).
    Answer counts;
    counts.equation = equation;
    Read(equation, PlusRule::kTextbook, BareSignRule::kDigitsAreCount, &counts.reading);
    if (counts.reading.ok()) {
      SolveReading(&counts);
      if (counts.code == kOk) {
        counts.readAsCount = true;
        a = std::move(counts);
      }
    }
  }
}

}  // namespace varnex::notation
