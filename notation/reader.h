// The reader of textbook notation, shared by the files that hold its parts:
// reading.cpp (the equation, its terms and formulas) and charges.cpp
// (charges and electrons). Internal to notation/.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "notation/glyph.h"
#include "notation/marks.h"
#include "notation/reading.h"

namespace varnex::notation::detail {

using G = GlyphKind;

// Brackets nested deeper than this are refused rather than read recursively.
inline constexpr int kMaxDepth = 64;

class Reader {
 public:
  Reader(std::string_view text, PlusRule plus, BareSignRule bare, Reading* out)
      : m_text(text), m_plus(plus), m_bare(bare), m_out(*out), m_raw(out->scratch) {}

  void Run();

 private:
  Glyph At(uint32_t p) const { return Scan{m_text, m_end}.At(p); }
  uint32_t SkipSpaces(uint32_t p) const { return Scan{m_text, m_end}.SkipSpaces(p); }
  uint32_t VulgarFractionAt(uint32_t p, int* numerator, int* denominator) const {
    // Every vulgar fraction starts with a byte from 0x80 up.
    if (p >= m_end || static_cast<unsigned char>(m_text[p]) < 0x80) return 0;
    return VulgarFractionEnd(m_text.substr(0, m_end), p, numerator, denominator);
  }
  bool Fail(int code, Problem problem, uint32_t offset, uint32_t length, uint32_t other = 0) {
    if (m_out.error.code == 0) m_out.error = ReadError{code, problem, offset, length, other};
    return false;
  }
  // A character that cannot stand where it is: the problem its kind suggests.
  bool Unexpected(uint32_t p, int code, Problem problem) {
    const Glyph g = At(p);
    const uint32_t length = g.end - p;
    switch (g.kind) {
      case G::kBad:
        return Fail(2, Problem::kNotUtf8, p, length);
      case G::kOther:
      case G::kBom:
      case G::kFullStop:
      case G::kLess:
      case G::kGreater:
      case G::kSupDigit:
      case G::kSubDigit:
      case G::kDash:
      case G::kCircled:
        return Fail(2, Problem::kIllegalChar, p, length);
      case G::kLower:
        return Fail(3, Problem::kLetterCase, p, length);
      case G::kClose:
        return Fail(7, Problem::kUnopenedBracket, p, length);
      case G::kCaret:
      case G::kSupPlus:
      case G::kSupMinus:
      case G::kMinus:
        return Fail(kErrChargeForm, Problem::kStraySign, p, length);
      default:
        return Fail(code, problem, p, length);
    }
  }

  // Whether an arrow starts at p (its condition is not read).
  bool ArrowStartsAt(uint32_t p) const {
    return m_plus == PlusRule::kStrict ? At(p).kind == G::kEquals
                                       : ArrowTokenEnd(Scan{m_text, m_end}, p) != 0;
  }
  // The arrow at p with its condition; end 0 when there is none.
  ArrowSpan ArrowSpanAt(uint32_t p) const;
  bool SubtractionAt(uint32_t p) const;
  bool StateAt(uint32_t p, State* state, uint32_t* end) const;
  bool TermEndsAt(uint32_t p) const;
  bool SignEndsTermAt(uint32_t p) const;
  bool BraceChargeAt(uint32_t p) const;
  bool ElectronAt(uint32_t p, uint32_t* end) const;
  bool FormulaStartsAt(uint32_t p) const;

  void FindEnd();
  void FindEnthalpy(uint32_t textEnd);
  bool ParseTerm(bool right);
  bool ParseFormula(Term& t);
  bool ParseUnits(uint32_t& p, int depth, char closer, uint32_t openAt, Term& t, int& units,
                  bool firstPart);
  bool ParseCount(uint32_t& p, Term& t, bool ambiguousShape, int64_t* value);
  // Digits of one kind from p, up to stop at most; 0 and values above limit fail.
  bool ParseNumber(uint32_t& p, G kind, int64_t limit, int64_t* value, uint32_t stop = UINT32_MAX);
  bool ParseCharge(Term& t);
  bool SpacedChargeAt(uint32_t p, int64_t* charge, uint32_t* end);
  bool ParseSignedMagnitude(uint32_t& p, bool super, int64_t* charge);
  bool Multiply(size_t from, int64_t m, uint32_t at);
  bool MergeTerm(Term& t);

  std::string_view m_text;
  PlusRule m_plus;
  BareSignRule m_bare;
  Reading& m_out;
  uint32_t m_end = 0;  // end of the equation: trailing spaces and a final "。" left out
  uint32_t m_pos = 0;
  uint32_t m_pendingDigit = 0;       // offset of a last digit left for the charge, or 0
  std::vector<ElementCount>& m_raw;  // one entry per symbol of the current term
};

}  // namespace varnex::notation::detail
