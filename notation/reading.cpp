#include "notation/reading.h"

#include <utility>

#include "notation/glyph.h"
#include "notation/marks.h"
#include "notation/periodic_table.h"
#include "notation/reader.h"

namespace varnex::notation {
namespace detail {

ArrowSpan Reader::ArrowSpanAt(uint32_t p) const {
  ArrowSpan arrow;
  if (m_plus == PlusRule::kStrict) {
    const Glyph g = At(p);
    if (g.kind == G::kEquals) arrow = ArrowSpan{g.end, g.end, g.end, ArrowKind::kEquals};
  } else if (!ArrowAt(Scan{m_text, m_end}, p, &arrow)) {
    arrow.end = 0;
  }
  return arrow;
}

// A "-" between terms before an electron term (Zn - 2e- = Zn2+): the
// electrons stand on the other side.
bool Reader::SubtractionAt(uint32_t p) const {
  const Glyph g = At(p);
  if (g.kind != G::kMinus || m_plus == PlusRule::kStrict || ArrowStartsAt(p)) return false;
  uint32_t q = SkipSpaces(g.end);
  while (At(q).kind == G::kDigit) q = At(q).end;
  uint32_t end;
  return ElectronAt(SkipSpaces(q), &end);
}

bool Reader::StateAt(uint32_t p, State* state, uint32_t* end) const {
  const Glyph open = At(p);
  if (open.kind != G::kOpen || open.ascii != '(') return false;
  for (const auto& [word, kind] : {std::pair{std::string_view("稀"), State::kDilute},
                                   std::pair{std::string_view("浓"), State::kConcentrated}}) {
    if (m_text.substr(open.end, word.size()) != word) continue;
    const Glyph close = At(open.end + uint32_t(word.size()));
    if (close.kind != G::kClose || close.ascii != ')') return false;
    *state = kind;
    *end = close.end;
    return true;
  }
  char letters[3] = {};
  int n = 0;
  Glyph g = At(open.end);
  while (g.kind == G::kLower && n < 3) {
    letters[n++] = g.ascii;
    g = At(g.end);
  }
  if (g.kind != G::kClose || g.ascii != ')') return false;
  const std::string_view word(letters, n);
  if (word == "s") {
    *state = State::kSolid;
  } else if (word == "l") {
    *state = State::kLiquid;
  } else if (word == "g") {
    *state = State::kGas;
  } else if (word == "aq") {
    *state = State::kAqueous;
  } else {
    return false;
  }
  *end = g.end;
  return true;
}

// Only the end of a term can follow: the end of the equation, "+", the
// arrow, a state or a mark, after optional spaces.
bool Reader::TermEndsAt(uint32_t p) const {
  p = SkipSpaces(p);
  const Glyph g = At(p);
  // A letter or a digit starts none of them: the next term's formula.
  if (g.kind == G::kUpper || g.kind == G::kLower || g.kind == G::kDigit) return false;
  State state;
  uint32_t end;
  return g.kind == G::kEnd || g.kind == G::kPlus || g.kind == G::kUp || g.kind == G::kDown ||
         ArrowStartsAt(p) || StateAt(p, &state, &end) ||
         (m_plus == PlusRule::kTextbook &&
          (SubtractionAt(p) || AnnotationAt(Scan{m_text, m_end}, p, &end)));
}

// A bare sign at p (with optional digits after it) that is a charge: "-" not
// starting an arrow, "+" under the textbook rule, followed by a term's end.
bool Reader::SignEndsTermAt(uint32_t p) const {
  const Glyph g = At(p);
  if (g.kind == G::kMinus) {
    if (ArrowStartsAt(p)) return false;
  } else if (g.kind != G::kPlus || m_plus == PlusRule::kStrict) {
    return false;
  }
  return TermEndsAt(g.end);
}

bool Reader::FormulaStartsAt(uint32_t p) const {
  const Glyph g = At(p);
  return g.kind == G::kUpper || g.kind == G::kOpen || (g.kind == G::kLower && g.ascii == 'e');
}

void Reader::FindEnd() {
  // The equation ends at its last character that is not a space, a final
  // "。" or a final "." left out.
  uint32_t lastEnd = m_out.start;
  uint32_t beforeLast = m_out.start;
  G lastKind = G::kEnd;
  m_end = uint32_t(m_text.size());
  for (uint32_t p = m_out.start; p < m_text.size();) {
    const Glyph g = DecodeGlyph(m_text, p);
    if (g.kind != G::kSpace) {
      beforeLast = lastEnd;
      lastEnd = g.end;
      lastKind = g.kind;
    }
    p = g.end;
  }
  m_end = lastEnd;
  if (lastKind == G::kFullStop || (lastKind == G::kDot && m_text[lastEnd - 1] == '.')) {
    m_end = beforeLast;
  }
  FindEnthalpy(lastEnd);
}

// A thermochemical equation's trailing "ΔH = -285.8 kJ/mol" (also with ∆ or
// △, after a space, a comma or a semicolon or none) is no part of the
// equation: the equation ends before it and the answer keeps it as typed.
void Reader::FindEnthalpy(uint32_t textEnd) {
  m_out.tailBegin = m_out.tailEnd = 0;
  static constexpr std::string_view kDeltas[] = {"\u0394H", "\u2206H", "\u25B3H"};
  uint32_t delta = 0;
  for (uint32_t p = m_out.start; p < textEnd && delta == 0;) {
    // Every delta starts with a byte from 0x80 up: an ASCII byte is passed
    // over at once.
    if (static_cast<unsigned char>(m_text[p]) < 0x80) {
      ++p;
      continue;
    }
    for (std::string_view d : kDeltas) {
      if (m_text.substr(p, d.size()) != d) continue;
      uint32_t q = p + uint32_t(d.size());
      while (q < textEnd && (m_text[q] == ' ' || m_text[q] == '\t')) ++q;
      const Glyph after = DecodeGlyph(m_text, q);
      if (after.kind == G::kEquals || after.kind == G::kLess || after.kind == G::kGreater) {
        delta = p;
      }
    }
    p = DecodeGlyph(m_text, p).end;
  }
  if (delta == 0) return;
  // The equation ends at its last character before the tail that is not a
  // space or a separator (, ; ， ；).
  uint32_t end = m_out.start;
  for (uint32_t p = m_out.start; p < delta;) {
    const Glyph g = DecodeGlyph(m_text, p);
    const std::string_view c = m_text.substr(p, g.end - p);
    if (g.kind != G::kSpace && c != "," && c != ";" && c != "\uFF0C" && c != "\uFF1B") {
      end = g.end;
    }
    p = g.end;
  }
  m_end = end;
  m_out.tailBegin = end;
  m_out.tailEnd = textEnd;
}

void Reader::Run() {
  m_out.terms.clear();
  m_out.atoms.clear();
  // Room for an ordinary equation at once, instead of growing step by step.
  m_out.terms.reserve(16);
  m_out.atoms.reserve(64);
  m_raw.reserve(32);
  m_out.error = ReadError{};
  m_out.reactants = 0;
  m_out.anyAmbiguous = false;
  m_out.start = 0;
  m_out.labelEnd = 0;
  m_out.conditionBegin = m_out.conditionEnd = 0;
  m_out.arrowKind = ArrowKind::kEquals;
  if (m_text.size() > kMaxBytes) {
    Fail(kErrNotationTooLong, Problem::kTooLong, 0, 0);
    return;
  }
  if (DecodeGlyph(m_text, 0).kind == G::kBom) m_out.start = DecodeGlyph(m_text, 0).end;
  FindEnd();
  m_pos = SkipSpaces(m_out.start);
  m_out.labelEnd = m_out.start;
  if (m_plus == PlusRule::kTextbook) {
    const uint32_t label = LabelEnd(Scan{m_text, m_end}, m_pos);
    if (label != m_pos) {
      m_out.labelEnd = label;
      m_pos = SkipSpaces(label);
    }
  }
  if (At(m_pos).kind == G::kEnd) {
    Fail(1, Problem::kEmpty, m_pos, 0);
    return;
  }

  bool right = false;
  bool expectTerm = true;
  bool subtracted = false;
  bool sawArrow = false;
  uint32_t lastSeparator = m_pos;
  while (true) {
    m_pos = SkipSpaces(m_pos);
    const Glyph g = At(m_pos);
    // The condition is read only where an arrow starts, and an arrow starts
    // with none of the characters that start a term or a "+".
    const bool maybeArrow = g.kind != G::kUpper && g.kind != G::kDigit && g.kind != G::kPlus &&
                            g.kind != G::kOpen && g.kind != G::kEnd;
    const ArrowSpan span = maybeArrow ? ArrowSpanAt(m_pos) : ArrowSpan{};
    const uint32_t arrow = span.end;
    const bool strict = m_plus == PlusRule::kStrict;
    if (expectTerm && !(strict && (g.kind == G::kPlus || arrow != 0 || g.kind == G::kEnd))) {
      if (g.kind == G::kEnd || g.kind == G::kPlus || arrow != 0) {
        Fail(4, Problem::kMissingTerm, g.kind == G::kEnd ? lastSeparator : m_pos, g.end - m_pos);
        return;
      }
      if (int(m_out.terms.size()) == kMaxNotationTerms) {
        Fail(kErrNotationTooLong, Problem::kTooManyTerms, m_pos, 0);
        return;
      }
      if (!ParseTerm(right)) return;
      m_out.terms.back().subtracted = subtracted;
      expectTerm = false;
      subtracted = false;
      continue;
    }
    if (g.kind == G::kEnd) break;
    if (arrow != 0) {
      if (sawArrow) {
        Fail(6, Problem::kManyArrows, m_pos, arrow - m_pos);
        return;
      }
      sawArrow = true;
      right = true;
      m_out.arrowBegin = m_pos;
      m_out.arrowEnd = arrow;
      if (!strict) {
        m_out.conditionBegin = span.conditionBegin;
        m_out.conditionEnd = span.conditionEnd;
        m_out.arrowKind = span.kind;
      }
      m_out.reactants = int(m_out.terms.size());
      lastSeparator = m_pos;
      m_pos = arrow;
      expectTerm = true;
    } else if (g.kind == G::kPlus) {
      lastSeparator = m_pos;
      m_pos = g.end;
      expectTerm = true;
    } else if (SubtractionAt(m_pos)) {
      lastSeparator = m_pos;
      m_pos = g.end;
      expectTerm = true;
      subtracted = true;
    } else {
      Unexpected(m_pos, 4, Problem::kExpectedSeparator);
      return;
    }
  }
  if (!sawArrow) {
    Fail(4, Problem::kNoArrow, m_end, 0);
    return;
  }
  if (m_out.reactants == 0 || m_out.reactants == int(m_out.terms.size())) {
    Fail(4, Problem::kMissingTerm, m_out.reactants == 0 ? m_out.arrowBegin : m_out.arrowEnd, 0);
  }
}

bool Reader::ParseTerm(bool right) {
  Term t;
  t.begin = m_pos;
  t.right = right;
  t.atomsBegin = uint32_t(m_out.atoms.size());
  m_raw.clear();
  m_pendingDigit = 0;

  int numerator, denominator;
  if (At(m_pos).kind == G::kDigit || VulgarFractionAt(m_pos, &numerator, &denominator) != 0) {
    // A typed coefficient: 2, a fraction 1/2 or a vulgar fraction ½ (after
    // digits too: 1½), as thermochemical equations write them.
    uint32_t p = m_pos;
    for (Glyph g = At(p); g.kind == G::kDigit; g = At(p)) p = g.end;
    if (p > m_pos && At(p).ascii == '/' && At(At(p).end).kind == G::kDigit) {
      p = At(p).end;
      for (Glyph g = At(p); g.kind == G::kDigit; g = At(p)) p = g.end;
    } else if (const uint32_t f = VulgarFractionAt(p, &numerator, &denominator); f != 0) {
      p = f;
    }
    t.hasCoefficient = true;
    t.coefficientEnd = p;
    p = SkipSpaces(p);
    if (!FormulaStartsAt(p)) {
      return Fail(4, Problem::kNumberWithoutFormula, t.begin, t.coefficientEnd - t.begin);
    }
    m_pos = p;
  } else {
    t.coefficientEnd = m_pos;
  }
  t.textBegin = m_pos;

  uint32_t electronEnd;
  if (ElectronAt(m_pos, &electronEnd)) {
    t.electron = true;
    t.plain = false;
    t.charge = -1;
    m_pos = electronEnd;
    t.formulaEnd = m_pos;
  } else {
    if (!ParseFormula(t)) return false;
    if (!ParseCharge(t)) return false;
  }

  // A state, an annotation and a mark, each at most once, in any order.
  for (bool more = true; more;) {
    const uint32_t q = SkipSpaces(m_pos);
    const Glyph g = At(q);
    uint32_t end;
    more = false;
    // States and annotations open with a bracket.
    if (g.kind != G::kOpen && g.kind != G::kUp && g.kind != G::kDown) break;
    if (t.state == State::kNone && StateAt(q, &t.state, &end)) {
      m_pos = end;
      more = true;
    } else if (t.annotationEnd == 0 && m_plus == PlusRule::kTextbook &&
               AnnotationAt(Scan{m_text, m_end}, q, &end)) {
      t.annotationBegin = q;
      t.annotationEnd = end;
      m_pos = end;
      more = true;
    } else if (t.mark == Mark::kNone && (g.kind == G::kUp || g.kind == G::kDown)) {
      t.mark = g.kind == G::kUp ? Mark::kUp : Mark::kDown;
      m_pos = g.end;
      more = true;
    }
  }
  t.textEnd = m_pos;
  if (!MergeTerm(t)) return false;
  m_out.terms.push_back(t);
  if (t.ambiguous) m_out.anyAmbiguous = true;
  return true;
}

bool Reader::ParseFormula(Term& t) {
  int units = 0;
  uint32_t p = m_pos;
  if (!ParseUnits(p, 0, 0, 0, t, units, true)) return false;
  if (units == 0) return Unexpected(p, 4, Problem::kMissingTerm);
  // Hydrates and adducts: further parts after a dot, each with its own multiplier.
  while (true) {
    uint32_t q = SkipSpaces(p);
    const Glyph dot = At(q);
    if (dot.kind != G::kDot) break;
    t.plain = false;
    q = SkipSpaces(dot.end);
    const size_t partBegin = m_raw.size();
    int64_t multiplier = 1;
    const uint32_t multiplierAt = q;
    if (At(q).kind == G::kDigit && !ParseNumber(q, G::kDigit, kMaxCount, &multiplier)) {
      return false;
    }
    int partUnits = 0;
    if (!ParseUnits(q, 0, 0, 0, t, partUnits, false)) return false;
    if (partUnits == 0) return Unexpected(q, 4, Problem::kMissingTerm);
    if (!Multiply(partBegin, multiplier, multiplierAt)) return false;
    p = q;
  }
  m_pos = p;
  t.formulaEnd = p;
  return true;
}

bool Reader::ParseUnits(uint32_t& p, int depth, char closer, uint32_t openAt, Term& t, int& units,
                        bool firstPart) {
  while (true) {
    const Glyph g = At(p);
    if (g.kind == G::kUpper) {
      const uint32_t symbolAt = p;
      char symbol[2] = {g.ascii, 0};
      size_t length = 1;
      uint32_t q = g.end;
      const Glyph lower = At(q);
      // "e" right after a symbol is never an electron: Fe, Ne, Se.
      if (lower.kind == G::kLower) {
        if (At(lower.end).kind == G::kLower) {
          const uint32_t at = lower.end;
          return Fail(3, Problem::kLetterCase, at, At(at).end - at);
        }
        symbol[1] = lower.ascii;
        length = 2;
        q = lower.end;
      }
      const int element = ElementIndex(std::string_view(symbol, length));
      if (element < 0)
        return Fail(kErrUnknownElement, Problem::kUnknownElement, symbolAt, q - symbolAt);
      p = q;
      int64_t count;
      if (!ParseCount(p, t, firstPart && depth == 0 && units == 0, &count)) return false;
      m_raw.push_back({element, count});
      ++units;
    } else if (g.kind == G::kOpen) {
      State state;
      uint32_t end;
      if (g.ascii == '{' && (BraceChargeAt(p) || ElectronAt(p, &end))) return true;
      if (g.ascii == '(' && (StateAt(p, &state, &end) || BraceChargeAt(p))) return true;
      if (g.ascii == '(' && m_plus == PlusRule::kTextbook &&
          AnnotationAt(Scan{m_text, m_end}, p, &end)) {
        return true;
      }
      if (depth == kMaxDepth) return Fail(kErrNotationTooLong, Problem::kTooLong, p, 1);
      if (g.ascii != '(') t.plain = false;
      const char close = g.ascii == '(' ? ')' : g.ascii == '[' ? ']' : '}';
      const uint32_t open = p;
      const size_t groupBegin = m_raw.size();
      p = g.end;
      int inner = 0;
      if (!ParseUnits(p, depth + 1, close, open, t, inner, false)) return false;
      if (inner == 0) return Fail(4, Problem::kEmptyBrackets, open, At(p).end - open);
      p = At(p).end;  // the closing bracket
      const uint32_t multiplierAt = p;
      int64_t multiplier;
      if (!ParseCount(p, t, firstPart && depth == 0 && units == 0, &multiplier)) return false;
      if (!Multiply(groupBegin, multiplier, multiplierAt)) return false;
      ++units;
    } else if (g.kind == G::kDot && closer != 0 && units > 0 && m_plus == PlusRule::kTextbook) {
      // A further part inside brackets, with its own multiplier: (PO4.12MoO3).
      t.plain = false;
      p = g.end;
      const size_t partBegin = m_raw.size();
      int64_t multiplier = 1;
      const uint32_t multiplierAt = p;
      if (At(p).kind == G::kDigit && !ParseNumber(p, G::kDigit, kMaxCount, &multiplier)) {
        return false;
      }
      int partUnits = 0;
      if (!ParseUnits(p, depth, closer, openAt, t, partUnits, false)) return false;
      if (partUnits == 0) return Fail(4, Problem::kMissingTerm, p, At(p).end - p);
      return Multiply(partBegin, multiplier, multiplierAt);
    } else if (g.kind == G::kClose) {
      if (closer == 0) return true;
      if (g.ascii != closer) {
        return Fail(7, Problem::kMismatchedBracket, p, g.end - p, openAt);
      }
      return true;
    } else if (closer != 0) {
      if (g.kind == G::kEnd || g.kind == G::kPlus || g.kind == G::kSpace || ArrowStartsAt(p)) {
        return Fail(7, Problem::kUnclosedBracket, openAt, At(openAt).end - openAt);
      }
      const Glyph open = At(openAt);
      if (open.ascii == '{' && g.kind == G::kDigit && units == 0) {
        // "{3}": a charge without its sign.
        return Fail(kErrChargeForm, Problem::kChargeWithoutSign, openAt, open.end - openAt);
      }
      if (g.kind == G::kBad || g.kind == G::kOther)
        return Unexpected(p, 7, Problem::kUnclosedBracket);
      return Fail(7, Problem::kUnclosedBracket, openAt, open.end - openAt);
    } else if (g.kind == G::kLower) {
      return Fail(3, Problem::kLetterCase, p, g.end - p);
    } else {
      return true;
    }
  }
}

// A count after a symbol or a group: digits, subscript digits or none (1).
// ambiguousShape: the unit (a symbol or a group) is the first of the term,
// so "Fe3+" may mean Fe³⁺ and "[Fe(CN)6]4-" [Fe(CN)₆]⁴⁻.
bool Reader::ParseCount(uint32_t& p, Term& t, bool ambiguousShape, int64_t* value) {
  // The common count: ASCII digits, then an ASCII byte that is no digit and
  // no sign, so that no reading of a charge can apply.
  uint32_t q = p;
  int64_t v = 0;
  while (q < m_end && m_text[q] >= '0' && m_text[q] <= '9' && v <= kMaxCount) {
    v = v * 10 + (m_text[q] - '0');
    ++q;
  }
  if (q == p && (p >= m_end || static_cast<unsigned char>(m_text[p]) < 0x80)) {
    *value = 1;  // no count
    return true;
  }
  if (q > p && v >= 1 && v <= kMaxCount) {
    const auto next = static_cast<unsigned char>(q < m_end ? m_text[q] : 0);
    if (next < 0x80 && next != '+' && next != '-' && (next < '0' || next > '9')) {
      p = q;
      *value = v;
      return true;
    }
  }
  const Glyph g = At(p);
  if (g.kind == G::kSubDigit) return ParseNumber(p, G::kSubDigit, kMaxCount, value);
  if (g.kind != G::kDigit) {
    *value = 1;
    return true;
  }
  // Digits followed by a bare sign that ends the term: Fe3+ and SO42- read by
  // the bare-sign rule; MnO4- and NH4+ (one digit after several symbols) are
  // a count and a charge of one.
  uint32_t runEnd = p;
  uint32_t lastDigitAt = p;
  int digits = 0;
  int lastDigit = 0;
  for (Glyph d = At(runEnd); d.kind == G::kDigit; d = At(runEnd)) {
    lastDigitAt = runEnd;
    lastDigit = d.digit;
    runEnd = d.end;
    ++digits;
  }
  // A superscript sign after plain digits (Fe3⁺, SO42ˉ) is read the same way.
  const G after = At(runEnd).kind;
  const bool superSign = after == G::kSupPlus || after == G::kSupMinus;
  if (lastDigit >= 2 && (digits >= 2 || ambiguousShape) && (superSign || SignEndsTermAt(runEnd))) {
    t.ambiguous = true;
    if (m_bare == BareSignRule::kDigitIsCharge) {
      // The digits before the last are the count; the last is the charge.
      m_pendingDigit = lastDigitAt;
      if (digits == 1) {
        *value = 1;
        return true;
      }
      return ParseNumber(p, G::kDigit, kMaxCount, value, lastDigitAt);
    }
  }
  return ParseNumber(p, G::kDigit, kMaxCount, value);
}

bool Reader::ParseNumber(uint32_t& p, G kind, int64_t limit, int64_t* value, uint32_t stop) {
  const uint32_t start = p;
  int64_t v = 0;
  bool tooLarge = false;
  for (Glyph g = At(p); g.kind == kind && p < stop; g = At(p)) {
    v = v * 10 + g.digit;
    if (v > limit) {
      tooLarge = true;
      v = limit;
    }
    p = g.end;
  }
  if (tooLarge) return Fail(kErrCountTooLarge, Problem::kNumberTooLarge, start, p - start);
  if (v == 0) return Fail(9, Problem::kZeroCount, start, p - start);
  *value = v;
  return true;
}

bool Reader::Multiply(size_t from, int64_t m, uint32_t at) {
  if (m == 1) return true;
  for (size_t i = from; i < m_raw.size(); ++i) {
    if (m_raw[i].count > kMaxTotal / m) {
      return Fail(kErrCountTooLarge, Problem::kNumberTooLarge, at, At(at).end - at);
    }
    m_raw[i].count *= m;
  }
  return true;
}

bool Reader::MergeTerm(Term& t) {
  for (const ElementCount& entry : m_raw) {
    bool merged = false;
    for (size_t i = t.atomsBegin; i < m_out.atoms.size(); ++i) {
      if (m_out.atoms[i].element == entry.element) {
        if (m_out.atoms[i].count > kMaxTotal - entry.count) {
          return Fail(kErrCountTooLarge, Problem::kNumberTooLarge, t.textBegin,
                      t.formulaEnd - t.textBegin);
        }
        m_out.atoms[i].count += entry.count;
        merged = true;
        break;
      }
    }
    if (!merged) m_out.atoms.push_back(entry);
  }
  t.atomsEnd = uint32_t(m_out.atoms.size());
  return true;
}

}  // namespace detail

using detail::G;
using detail::Reader;

void Read(std::string_view text, PlusRule plus, BareSignRule bare, Reading* out) {
  out->text = text;
  Reader(text, plus, bare, out).Run();
}

int ColumnOf(std::string_view text, uint32_t offset) {
  uint32_t start = DecodeGlyph(text, 0).kind == GlyphKind::kBom ? 3 : 0;
  int column = 1;
  for (uint32_t p = start; p < offset && p < text.size();) {
    p = DecodeGlyph(text, p).end;
    ++column;
  }
  return column;
}

}  // namespace varnex::notation
