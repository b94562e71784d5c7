// Reading an equation in textbook notation (UTF-8) into terms: element
// counts, charge, state, mark, typed coefficient and where each part stands
// in the text. Knows nothing of balancing.
//
// Beyond the strict grammar it reads spaces and tabs, a byte-order mark, a
// final "。", a line number (1. ③ (2) 4、), full-width forms, arrows with a
// condition over them (= == === -> => → ⟶ <=> ⇌ ⇋ ⇄ ⇒ ═══ —— —→, =点燃=; see
// notation/marks.h), Unicode subscripts and superscripts, charges (Fe^3+,
// Fe{3+}, Fe(3+), Fe+3, Fe³⁺, Fe³+, Fe3⁺, MnO4-, Clˉ, Cr2O7 2-), electrons (e,
// e-, e^-, e^{-}, e{-}, {e-}) also subtracted (Zn - 2e- = Zn2+), hydrates
// (CuSO4·5H2O with · • * ., also inside brackets), square and curly brackets,
// states (s) (l) (g) (aq) (稀) (浓), annotations ((胶体), (过量)), the marks ↑ ↓
// and typed coefficients.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "notation/codes.h"
#include "notation/marks.h"

namespace varnex::notation {

// (s) (l) (g) (aq), and (稀) dilute and (浓) concentrated of Chinese textbooks.
enum class State : uint8_t { kNone, kSolid, kLiquid, kGas, kAqueous, kDilute, kConcentrated };
enum class Mark : uint8_t { kNone, kUp, kDown };

// How '+' is read. kTextbook: a '+' right after a formula is its charge when
// only the end of a term can follow it (see README); kStrict: every '+'
// separates terms and empty terms are dropped, as the strict grammar reads
// them.
enum class PlusRule : uint8_t { kTextbook, kStrict };

// How a bare final sign after digits of the shapes Fe3+ and SO42- is read:
// the last digit as the charge (Fe³⁺, SO₄²⁻), or every digit as a count (Fe₃⁺,
// SO₄₂⁻).
enum class BareSignRule : uint8_t { kDigitIsCharge, kDigitsAreCount };

struct ElementCount {
  int element;  // index in the periodic table
  int64_t count;
};

struct Term {
  uint32_t begin = 0;           // the typed coefficient, or the formula when none
  uint32_t textBegin = 0;       // the formula
  uint32_t formulaEnd = 0;      // end of the formula, before charge, state and mark
  uint32_t textEnd = 0;         // end of the term: charge, state and mark included
  uint32_t coefficientEnd = 0;  // end of the typed coefficient's digits
  bool hasCoefficient = false;
  bool right = false;  // right of the arrow
  bool electron = false;
  bool subtracted = false;  // after a "-": it stands for the other side (Zn - 2e- = Zn2+)
  bool plain = true;        // only elements, counts and round brackets
  bool ambiguous = false;   // a bare sign read by BareSignRule
  State state = State::kNone;
  Mark mark = Mark::kNone;
  int64_t charge = 0;
  uint32_t annotationBegin = 0;  // an annotation such as (胶体), brackets included
  uint32_t annotationEnd = 0;    // == annotationBegin when there is none
  uint32_t atomsBegin = 0;       // this term's counts: Reading::atoms[atomsBegin, atomsEnd)
  uint32_t atomsEnd = 0;
};

// A reading error: the code, what is wrong and where.
struct ReadError {
  int code = 0;
  Problem problem = Problem::kNone;
  uint32_t offset = 0;  // byte offset of the offending character
  uint32_t length = 0;  // bytes of the offending text (a character or a symbol)
  uint32_t other = 0;   // kMismatchedBracket: byte offset of the opening bracket
};

struct Reading {
  std::string_view text;
  std::vector<Term> terms;
  std::vector<ElementCount> atoms;  // per term, merged, in order of first appearance
  uint32_t start = 0;               // first byte after the byte-order mark
  uint32_t labelEnd = 0;            // after a line number; start when there is none
  uint32_t arrowBegin = 0;
  uint32_t arrowEnd = 0;
  uint32_t conditionBegin = 0;  // the condition over the arrow, as typed
  uint32_t conditionEnd = 0;    // == conditionBegin when there is none
  ArrowKind arrowKind = ArrowKind::kEquals;
  int reactants = 0;
  // A trailing "ΔH = …" kept as typed, with what separates it from the
  // equation: text[tailBegin, tailEnd); empty when there is none.
  uint32_t tailBegin = 0;
  uint32_t tailEnd = 0;
  bool anyAmbiguous = false;
  ReadError error;
  // The reader's working list (one entry per symbol of a term), kept here so
  // that a Reading used again allocates nothing.
  std::vector<ElementCount> scratch;

  bool ok() const { return error.code == 0; }
  std::string_view TermText(const Term& t) const {
    return text.substr(t.textBegin, t.textEnd - t.textBegin);
  }
  std::string_view Formula(const Term& t) const {
    return text.substr(t.textBegin, t.formulaEnd - t.textBegin);
  }
  std::string_view Coefficient(const Term& t) const {
    return text.substr(t.begin, t.coefficientEnd - t.begin);
  }
  std::string_view Condition() const {
    return text.substr(conditionBegin, conditionEnd - conditionBegin);
  }
  std::string_view Label() const { return text.substr(start, labelEnd - start); }
};

// Reads text into *out, reusing its storage. On failure out->error holds the
// first problem met from the left.
void Read(std::string_view text, PlusRule plus, BareSignRule bare, Reading* out);

// 1-based character column of a byte offset, not counting the byte-order mark.
int ColumnOf(std::string_view text, uint32_t offset);

}  // namespace varnex::notation
