// The reader's charges and electrons: Fe^3+, Fe{3+}, Fe(3+), Fe+3, Fe³⁺,
// Fe³+, Fe3⁺ (with the count before it), MnO4-, Cr2O7 2-; e, e-, e^-, e⁻,
// e^{-}, e{-}, {e-}.
#include "notation/reader.h"

namespace varnex::notation::detail {

// "{3+}", "{+3}", "{-}", "{2-}", "(3+)", "(2-)": braces or round brackets
// holding only a charge.
bool Reader::BraceChargeAt(uint32_t p) const {
  Glyph g = At(p);
  if (g.kind != G::kOpen || (g.ascii != '{' && g.ascii != '(')) return false;
  if (g.ascii == '(' && m_plus == PlusRule::kStrict) return false;
  const char close = g.ascii == '{' ? '}' : ')';
  g = At(g.end);
  bool digitsBefore = false;
  while (g.kind == G::kDigit) {
    digitsBefore = true;
    g = At(g.end);
  }
  if (g.kind != G::kPlus && g.kind != G::kMinus) return false;
  g = At(g.end);
  if (!digitsBefore) {
    while (g.kind == G::kDigit) g = At(g.end);
  }
  return g.kind == G::kClose && g.ascii == close;
}

// e, e-, e^-, e⁻, {e-}; *end is after it.
bool Reader::ElectronAt(uint32_t p, uint32_t* end) const {
  Glyph g = At(p);
  if (g.kind == G::kOpen && g.ascii == '{') {
    const Glyph e = At(g.end);
    if (e.kind != G::kLower || e.ascii != 'e') return false;
    const Glyph sign = At(e.end);
    if (sign.kind != G::kMinus) return false;
    const Glyph close = At(sign.end);
    if (close.kind != G::kClose || close.ascii != '}') return false;
    *end = close.end;
    return true;
  }
  if (g.kind != G::kLower || g.ascii != 'e') return false;
  uint32_t q = g.end;
  const Glyph next = At(q);
  if (next.kind == G::kLower) return false;
  if (next.kind == G::kSupMinus) {
    q = next.end;
  } else if (next.kind == G::kMinus && !ArrowStartsAt(q)) {
    q = next.end;
  } else if (next.kind == G::kCaret && At(next.end).kind == G::kMinus) {
    q = At(next.end).end;
  } else if (m_plus == PlusRule::kTextbook &&
             (next.kind == G::kCaret || (next.kind == G::kOpen && next.ascii != '['))) {
    // e^{-}, e{-}, e(-), e^(-)
    const Glyph open = next.kind == G::kCaret ? At(next.end) : next;
    const Glyph sign = At(open.end);
    const Glyph close = At(sign.end);
    if (open.kind == G::kOpen && open.ascii != '[' && sign.kind == G::kMinus &&
        close.kind == G::kClose && close.ascii == (open.ascii == '{' ? '}' : ')')) {
      q = close.end;
    }
  }
  *end = q;
  return true;
}

// Digits and a sign in either order, or a sign alone (a charge of one),
// ASCII or superscript. p is just past "^", "{" or at the superscripts.
bool Reader::ParseSignedMagnitude(uint32_t& p, bool super, int64_t* charge) {
  const G digit = super ? G::kSupDigit : G::kDigit;
  const G plus = super ? G::kSupPlus : G::kPlus;
  const G minus = super ? G::kSupMinus : G::kMinus;
  const uint32_t start = p;
  int64_t magnitude = 1;
  int sign = 0;
  Glyph g = At(p);
  if (g.kind == digit) {
    if (!ParseNumber(p, digit, kMaxCount, &magnitude)) return false;
    g = At(p);
    // Fe³+: superscript digits are a charge whatever sign follows them.
    if (super && (g.kind == G::kPlus || g.kind == G::kMinus) && m_plus == PlusRule::kTextbook) {
      g.kind = g.kind == G::kPlus ? plus : minus;
    }
    if (g.kind != plus && g.kind != minus) {
      return Fail(kErrChargeForm, Problem::kChargeWithoutSign, start, p - start);
    }
    sign = g.kind == plus ? 1 : -1;
    p = g.end;
  } else if (g.kind == plus || g.kind == minus) {
    sign = g.kind == plus ? 1 : -1;
    p = g.end;
    if (At(p).kind == digit && !ParseNumber(p, digit, kMaxCount, &magnitude)) return false;
  } else {
    return Fail(kErrChargeForm, Problem::kChargeWithoutSign, start, g.end - start);
  }
  *charge = sign * magnitude;
  return true;
}

bool Reader::ParseCharge(Term& t) {
  uint32_t p = m_pos;
  const Glyph g = At(p);
  int64_t charge = 0;
  bool found = true;
  if (m_pendingDigit != 0) {
    // The last digit of Fe3+ or SO42-, read as the charge.
    const Glyph digit = At(m_pendingDigit);
    const Glyph sign = At(digit.end);
    charge = sign.kind == G::kPlus || sign.kind == G::kSupPlus ? digit.digit : -digit.digit;
    p = sign.end;
  } else if (g.kind == G::kCaret) {
    p = g.end;
    const Glyph open = At(p);
    const bool braced = open.kind == G::kOpen && (open.ascii == '{' || open.ascii == '(');
    if (braced) p = open.end;
    const bool super =
        At(p).kind == G::kSupDigit || At(p).kind == G::kSupPlus || At(p).kind == G::kSupMinus;
    if (!ParseSignedMagnitude(p, super, &charge)) return false;
    if (braced) {
      const Glyph close = At(p);
      const char expected = open.ascii == '{' ? '}' : ')';
      if (close.kind != G::kClose || close.ascii != expected) {
        return Fail(kErrChargeForm, Problem::kChargeWithoutSign, m_pos, p - m_pos);
      }
      p = close.end;
    }
  } else if (g.kind == G::kOpen && BraceChargeAt(p)) {
    p = g.end;
    if (!ParseSignedMagnitude(p, false, &charge)) return false;
    p = At(p).end;  // "}"
  } else if (g.kind == G::kSupDigit || g.kind == G::kSupPlus || g.kind == G::kSupMinus) {
    if (!ParseSignedMagnitude(p, true, &charge)) return false;
  } else if (g.kind == G::kMinus || g.kind == G::kPlus) {
    // Sign then digits (Fe+3, SO4-2) or a bare sign (MnO4-, NH4+), when only
    // the end of a term can follow; otherwise a "+" separates terms.
    if (ArrowStartsAt(p) || (g.kind == G::kPlus && m_plus == PlusRule::kStrict)) return true;
    if (SubtractionAt(p)) return true;
    uint32_t q = g.end;
    while (At(q).kind == G::kDigit) q = At(q).end;
    if (!TermEndsAt(q)) {
      if (g.kind == G::kPlus) return true;
      return Fail(kErrChargeForm, Problem::kStraySign, p, g.end - p);
    }
    int64_t magnitude = 1;
    p = g.end;
    if (q != p && !ParseNumber(p, G::kDigit, kMaxCount, &magnitude)) return false;
    charge = g.kind == G::kPlus ? magnitude : -magnitude;
  } else if (!SpacedChargeAt(p, &charge, &p)) {
    found = false;
  }
  if (!found) return true;
  t.charge = charge;
  t.plain = false;
  m_pos = p;
  const Glyph after = At(p);
  if (after.kind == G::kCaret || after.kind == G::kSupPlus || after.kind == G::kSupMinus ||
      after.kind == G::kSupDigit || BraceChargeAt(p)) {
    return Fail(kErrChargeForm, Problem::kSecondCharge, p, after.end - p);
  }
  return true;
}

// A charge after spaces where nothing else can stand: digits and a bare sign
// that ends the term (Cr2O7 2-), or superscripts (Cr2O7 ²⁻).
bool Reader::SpacedChargeAt(uint32_t p, int64_t* charge, uint32_t* end) {
  if (m_plus == PlusRule::kStrict || At(p).kind != G::kSpace) return false;
  uint32_t q = SkipSpaces(p);
  const Glyph g = At(q);
  if (g.kind == G::kSupDigit || g.kind == G::kSupPlus || g.kind == G::kSupMinus) {
    if (!ParseSignedMagnitude(q, true, charge)) return false;
    *end = q;
    return true;
  }
  if (g.kind != G::kDigit) return false;
  uint32_t r = q;
  while (At(r).kind == G::kDigit) r = At(r).end;
  const Glyph sign = At(r);
  if ((sign.kind != G::kPlus && sign.kind != G::kMinus) || ArrowStartsAt(r) ||
      !TermEndsAt(sign.end)) {
    return false;
  }
  int64_t magnitude;
  if (!ParseNumber(q, G::kDigit, kMaxCount, &magnitude)) return false;
  *charge = sign.kind == G::kPlus ? magnitude : -magnitude;
  *end = sign.end;
  return true;
}

}  // namespace varnex::notation::detail
