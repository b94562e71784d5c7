#include "notation/reading.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/notation/describe.h"

namespace varnex::notation {
namespace {

std::string ReadAs(const std::string& text, PlusRule plus = PlusRule::kTextbook,
                   BareSignRule bare = BareSignRule::kDigitIsCharge) {
  Reading r;
  Read(text, plus, bare, &r);
  return Describe(r);
}

struct Row {
  const char* text;
  const char* reading;
};

void CheckRows(const Row* begin, const Row* end) {
  for (const Row* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    EXPECT_EQ(ReadAs(c->text), c->reading);
  }
}

TEST(NotationReading, SpacesArrowsAndUnicode) {
  static const Row cases[] = {
      {"H2+O2=H2O", "H2 ; O2 => H2O1"},
      {"H2 + O2 = H2O", "H2 ; O2 => H2O1"},
      {"\tH2\t+ O2 =H2O  ", "H2 ; O2 => H2O1"},
      {"\xEF\xBB\xBFH2+O2=H2O", "H2 ; O2 => H2O1"},  // byte-order mark
      {"H2+O2=H2O。", "H2 ; O2 => H2O1"},
      {"H2+O2=H2O .", "H2 ; O2 => H2O1"},
      {"Ｈ２＋Ｏ２＝Ｈ２Ｏ", "H2 ; O2 => H2O1"},  // full-width forms
      {"H2　+　O2　=　H2O", "H2 ; O2 => H2O1"},   // ideographic spaces
      {"H₂ + O₂ = H₂O", "H2 ; O2 => H2O1"},
      {"H2 + O2 == H2O", "H2 ; O2 => H2O1"},
      {"H2 + O2 -> H2O", "H2 ; O2 => H2O1"},
      {"H2 + O2 => H2O", "H2 ; O2 => H2O1"},
      {"H2 + O2 → H2O", "H2 ; O2 => H2O1"},
      {"H2 + O2 ⟶ H2O", "H2 ; O2 => H2O1"},
      {"N2 + H2 <=> NH3", "N2 ; H2 => N1H3"},
      {"N2 + H2 <-> NH3", "N2 ; H2 => N1H3"},
      {"N2 + H2 ⇌ NH3", "N2 ; H2 => N1H3"},
      {"2H2+O2═2H2O", "H2 x2 ; O2 => H2O1 x2"},
      {"CaCO3 = CaO + CO2↑", "Ca1C1O3 => Ca1O1 ; C1O2 up"},
      {"BaCl2 + Na2SO4 = BaSO4 ↓ + NaCl", "Ba1Cl2 ; Na2S1O4 => Ba1S1O4 down ; Na1Cl1"},
      {"Fe(s) + O2(g) = Fe2O3(s)", "Fe1(s) ; O2(g) => Fe2O3(s)"},
      {"NaCl(aq) + H2O (l) = NaOH(aq)", "Na1Cl1(aq) ; H2O1(l) => Na1O1H1(aq)"},
      {"CO2(g)↑ = CO2", "C1O2(g) up => C1O2"},
      {"Cu + HNO3(稀) = NO↑", "Cu1 ; H1N1O3(dilute) => N1O1 up"},
      {"Ｃｕ＋ＨＮＯ３（浓）＝ＮＯ２↑", "Cu1 ; H1N1O3(concentrated) => N1O2 up"},
      {"D2 + O2 = D2O", "D2 ; O2 => D2O1"},
      {"T2 = T2", "T2 => T2"},
  };
  CheckRows(std::begin(cases), std::end(cases));
}

TEST(NotationReading, GroupsHydratesAndCoefficients) {
  static const Row cases[] = {
      {"Ca(OH)2 = CaO + H2O", "Ca1O2H2 => Ca1O1 ; H2O1"},
      {"[Cu(NH3)4]SO4 = Cu", "Cu1N4H12S1O4 => Cu1"},
      {"K4[Fe(CN)6] = K", "K4Fe1C6N6 => K1"},
      {"{Cu(NH3)4}SO4 = Cu", "Cu1N4H12S1O4 => Cu1"},
      {"Fe4(Fe(CN)6)3 = Fe", "Fe7C18N18 => Fe1"},
      {"CuSO4·5H2O = CuSO4", "Cu1S1O9H10 => Cu1S1O4"},
      {"CuSO4*5H2O = CuSO4", "Cu1S1O9H10 => Cu1S1O4"},
      {"CuSO4.5H2O = CuSO4", "Cu1S1O9H10 => Cu1S1O4"},
      {"CuSO4•5H2O = CuSO4", "Cu1S1O9H10 => Cu1S1O4"},
      {"Na2CO3·10H2O = Na2CO3", "Na2C1O13H20 => Na2C1O3"},
      {"CaSO4·2H2O·3NH3 = Ca", "Ca1S1O6H13N3 => Ca1"},  // each part its own multiplier
      {"2H2 + O2 -> 2H2O", "H2 x2 ; O2 => H2O1 x2"},
      {"2 H2 + O2 = 2 H2O", "H2 x2 ; O2 => H2O1 x2"},
      {"2H2+O2=2H2O", "H2 x2 ; O2 => H2O1 x2"},
      {"123456789012345678901234567890H2 = H2", "H2 x123456789012345678901234567890 => H2"},
      {"H1000000000 = H", "H1000000000 => H1"},
  };
  CheckRows(std::begin(cases), std::end(cases));
}

TEST(NotationReading, ChargesAndElectrons) {
  static const Row cases[] = {
      {"Fe^3+ + e^- = Fe^2+", "Fe1^+3 ; e^-1 => Fe1^+2"},
      {"MnO4^- = SO4^2-", "Mn1O4^-1 => S1O4^-2"},
      {"Fe^+3 = Fe^{3+}", "Fe1^+3 => Fe1^+3"},
      {"Fe{3+} + {e-} = Fe{2+}", "Fe1^+3 ; e^-1 => Fe1^+2"},
      {"MnO4{-} = Cl{-}", "Mn1O4^-1 => Cl1^-1"},
      {"Fe+3 + e = Fe+2", "Fe1^+3 ; e^-1 => Fe1^+2"},
      {"SO4-2 + H+1 = HSO4-", "S1O4^-2 ; H1^+1 => H1S1O4^-1"},
      {"Fe³⁺ + e⁻ = Fe²⁺", "Fe1^+3 ; e^-1 => Fe1^+2"},
      {"MnO₄⁻ = Fe⁺³", "Mn1O4^-1 => Fe1^+3"},
      // A bare final sign is a charge of one after the last count.
      {"MnO4- + NH4+ = OH- + H3O+", "Mn1O4^-1 ; N1H4^+1 => O1H1^-1 ; H3O1^+1"},
      {"Al(OH)4- = Al(OH)3 + OH-", "Al1O4H4^-1 => Al1O3H3 ; O1H1^-1"},
      {"[Fe(CN)6]4- = Fe", "Fe1C6N6^-4 => Fe1"},
      {"Fe^3+(aq) + 3OH^-(aq) = Fe(OH)3(s)↓", "Fe1^+3(aq) ; O1H1^-1(aq) x3 => Fe1O3H3(s) down"},
      {"2e- + Cu2+ = Cu", "e^-1 x2 ; Cu1^+2 => Cu1"},
      {"Fe3+ + e = Fe2+", "Fe1^+3 ; e^-1 => Fe1^+2"},
  };
  CheckRows(std::begin(cases), std::end(cases));
}

// Digits before a bare final sign: a lone symbol with one digit (Fe3+) or a
// run of two or more digits (SO42-) is read with the last digit as the
// charge; BareSignRule::kDigitsAreCount reads every digit as a count. One
// digit after several symbols (MnO4-) is always a count.
TEST(NotationReading, AmbiguousBareSigns) {
  static const struct {
    const char* text;
    const char* asCharge;
    const char* asCount;
    bool ambiguous;
  } cases[] = {
      {"Fe3+ = Fe", "Fe1^+3 => Fe1", "Fe3^+1 => Fe1", true},
      {"O2- = O", "O1^-2 => O1", "O2^-1 => O1", true},
      {"SO42- = S", "S1O4^-2 => S1", "S1O42^-1 => S1", true},
      {"Cr2O72- = Cr", "Cr2O7^-2 => Cr1", "Cr2O72^-1 => Cr1", true},
      {"Hg22+ = Hg", "Hg2^+2 => Hg1", "Hg22^+1 => Hg1", true},
      {"Fe(CN)63- = Fe", "Fe1C6N6^-3 => Fe1", "Fe1C63N63^-1 => Fe1", true},
      {"Na++Cl-=NaCl", "Na1^+1 ; Cl1^-1 => Na1Cl1", "Na1^+1 ; Cl1^-1 => Na1Cl1", false},
      {"MnO4- = Mn", "Mn1O4^-1 => Mn1", "Mn1O4^-1 => Mn1", false},
      {"NH4+ = N", "N1H4^+1 => N1", "N1H4^+1 => N1", false},
      {"C10- = C", "C10^-1 => C1", "C10^-1 => C1", false},     // a last digit of 0 is no charge
      {"H21+ = H", "H21^+1 => H1", "H21^+1 => H1", false},     // nor is 1
      {"Fe₃+ = Fe", "Fe3^+1 => Fe1", "Fe3^+1 => Fe1", false},  // a subscript is a count
      {"Fe3^+ = Fe", "Fe3^+1 => Fe1", "Fe3^+1 => Fe1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadAs(c.text), c.asCharge);
    EXPECT_EQ(ReadAs(c.text, PlusRule::kTextbook, BareSignRule::kDigitsAreCount), c.asCount);
    Reading r;
    Read(c.text, PlusRule::kTextbook, BareSignRule::kDigitIsCharge, &r);
    EXPECT_EQ(r.anyAmbiguous, c.ambiguous);
  }
}

// A "+" right after a formula is its charge when only a term's end can
// follow it (another "+", the arrow, the end, a state, a mark), also with
// digits between; otherwise it separates terms. Under the strict rule every
// "+" separates terms and empty terms are dropped.
TEST(NotationReading, CompactPlusRule) {
  static const struct {
    const char* text;
    const char* textbook;
    const char* strict;
  } cases[] = {
      {"Na++Cl-=NaCl", "Na1^+1 ; Cl1^-1 => Na1Cl1", nullptr},
      {"H2++O2=H2O", "H1^+2 ; O2 => H2O1", "H2 ; O2 => H2O1"},
      {"Ag++Cl-=AgCl↓", "Ag1^+1 ; Cl1^-1 => Ag1Cl1 down", nullptr},
      {"H++OH-=H2O", "H1^+1 ; O1H1^-1 => H2O1", nullptr},
      {"Hg+2+Hg=Hg2+2", "Hg1^+2 ; Hg1 => Hg2^+2", "error 4"},
      {"Fe+3O2=Fe3O4", "Fe1 ; O2 x3 => Fe3O4", "Fe1 ; O2 x3 => Fe3O4"},
      {"H2+2O2=H2O", "H2 ; O2 x2 => H2O1", "H2 ; O2 x2 => H2O1"},
      {"Zn+Cu+2=Zn+2+Cu", "Zn1 ; Cu1^+2 => Zn1^+2 ; Cu1", "error 4"},
      {"NH4+(aq)+OH-(aq)=NH3+H2O", "N1H4^+1(aq) ; O1H1^-1(aq) => N1H3 ; H2O1", nullptr},
      {"Na+ + Cl- = NaCl", "Na1^+1 ; Cl1^-1 => Na1Cl1", nullptr},
      {"H2 +O2 = H2O", "H2 ; O2 => H2O1", nullptr},
      {"H2+ O2 = H2O", "H2 ; O2 => H2O1", nullptr},
      {"H+=H", "H1^+1 => H1", "H1 => H1"},
      {"H+H+=H2+", "H1 ; H1^+1 => H1^+2", "H1 ; H1 => H2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadAs(c.text), c.textbook);
    if (c.strict) {
      EXPECT_EQ(ReadAs(c.text, PlusRule::kStrict), c.strict);
    }
  }
}

// Every reading error names its code, what is wrong and the column of the
// character it is about (counted in characters, not bytes).
TEST(NotationReading, ErrorsWithTheirColumn) {
  static const struct {
    const char* text;
    int code;
    Problem problem;
    int column;
  } cases[] = {
      {"", 1, Problem::kEmpty, 1},
      {"  。", 1, Problem::kEmpty, 1},
      {"H2 + O2 = H2O %", 2, Problem::kIllegalChar, 15},
      {"H₂ + O₂ = H₂O ¢", 2, Problem::kIllegalChar, 15},
      {"H2 + O2 = H2\xff", 2, Problem::kNotUtf8, 13},
      {"h2 + O2 = H2O", 3, Problem::kLetterCase, 1},
      {"NaCl = Nacl", 3, Problem::kLetterCase, 10},
      {"Uuo = O", 3, Problem::kLetterCase, 3},
      {"H2 + O2", 4, Problem::kNoArrow, 8},
      {"H2 + = H2O", 4, Problem::kMissingTerm, 6},
      {"H2 + O2 = ", 4, Problem::kMissingTerm, 9},
      {"= H2O", 4, Problem::kMissingTerm, 1},
      {"H2 + 2 = H2O", 4, Problem::kNumberWithoutFormula, 6},
      {"H2 O2 = H2O", 4, Problem::kExpectedSeparator, 4},
      {"H2() = H2", 4, Problem::kEmptyBrackets, 3},
      {"H2 = H2 -> H2", 6, Problem::kManyArrows, 9},
      {"Ca(OH2 = CaO", 7, Problem::kUnclosedBracket, 3},
      {"CaOH)2 = CaO", 7, Problem::kUnopenedBracket, 5},
      {"[Cu(NH3]4 = Cu", 7, Problem::kMismatchedBracket, 8},
      {"H0 = H", 9, Problem::kZeroCount, 2},
      {"(OH)0 = H", 9, Problem::kZeroCount, 5},
      {"CuSO4·0H2O = Cu", 9, Problem::kZeroCount, 7},
      {"H2 + Xx = H2Xx", 23, Problem::kUnknownElement, 6},
      {"Ｈ２ + Ｑ = Ｈ", 23, Problem::kUnknownElement, 6},
      {"H1000000001 = H", 25, Problem::kNumberTooLarge, 2},
      {"((H1000000000)1000000000)1000000000 = H", 25, Problem::kNumberTooLarge, 26},
      {"Fe^3 = Fe", 27, Problem::kChargeWithoutSign, 4},
      {"H2 + (O2 = H2O", 7, Problem::kUnclosedBracket, 6},
      {"Fe{3} = Fe", 27, Problem::kChargeWithoutSign, 3},
      {"Fe^3+^2+ = Fe", 27, Problem::kSecondCharge, 6},
      {"H2-O = H", 27, Problem::kStraySign, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Reading r;
    Read(c.text, PlusRule::kTextbook, BareSignRule::kDigitIsCharge, &r);
    EXPECT_EQ(r.error.code, c.code);
    EXPECT_EQ(r.error.problem, c.problem);
    EXPECT_EQ(ColumnOf(c.text, r.error.offset), c.column);
  }
}

TEST(NotationReading, Limits) {
  std::string terms = "H";
  for (int i = 1; i < kMaxNotationTerms - 1; ++i) terms += "+H";
  Reading r;
  Read(terms + "=H", PlusRule::kTextbook, BareSignRule::kDigitIsCharge, &r);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.terms.size(), size_t(kMaxNotationTerms));
  Read(terms + "=H+H", PlusRule::kTextbook, BareSignRule::kDigitIsCharge, &r);
  EXPECT_EQ(r.error.problem, Problem::kTooManyTerms);

  const std::string longest = "H=" + std::string(kMaxBytes - 3, ' ') + "H";
  Read(longest, PlusRule::kTextbook, BareSignRule::kDigitIsCharge, &r);
  EXPECT_TRUE(r.ok());
  Read(longest + " ", PlusRule::kTextbook, BareSignRule::kDigitIsCharge, &r);
  EXPECT_EQ(r.error.problem, Problem::kTooLong);

  // Deep nesting is refused, not followed down the stack.
  const std::string deep = std::string(200, '(') + "H" + std::string(200, ')') + "=H";
  Read(deep, PlusRule::kTextbook, BareSignRule::kDigitIsCharge, &r);
  EXPECT_EQ(r.error.code, kErrNotationTooLong);
}

}  // namespace
}  // namespace varnex::notation
