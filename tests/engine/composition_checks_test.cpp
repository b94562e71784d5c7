// Check stages 3 and 4: elements on one side only, zero counts, and element
// ratios that no positive coefficients can match.
#include <gtest/gtest.h>

#include "engine/limits.h"
#include "tests/engine/balance_helper.h"

using namespace varnex;

namespace {

struct Case {
  const char* input;
  int code;
  const char* expected;  // the result when code is 0; nullptr: not checked
};

void Expect(const Case& c) {
  SCOPED_TRACE(c.input);
  Outcome out = BalanceText(c.input);
  EXPECT_EQ(out.code, c.code);
  if (c.code == 0 && c.expected != nullptr) {
    EXPECT_EQ(out.text, c.expected);
  }
}

TEST(CompositionChecks, ElementsAndCounts) {
  const Case cases[] = {
      {"H0=O2", kErrOneSide, ""},  // the element test comes before the zero count
      {"H2O0=H2O", kErrZeroCount, ""},
      {"H2=O2", kErrOneSide, ""},
      {"(H)0=H", kErrZeroCount, ""},
      // Only the terms that stand before the "=" are reactants.
      {"H2+=O2+H2O", kErrOneSide, ""},
      {"A++B=C", kErrOneSide, ""},
      {"A+=B", kErrOneSide, ""},
      {"H2++O2=H2O", kOk, "2H2+O2=2H2O"},
  };
  for (const Case& c : cases) Expect(c);
}

TEST(CompositionChecks, RatiosThatCannotMatch) {
  const Case cases[] = {
      {"H2O=H2O2", kErrUnbalanceable, ""},
      {"H2O+H2O2=H2O3+H2O4", kErrUnbalanceable, ""},
      {"CO=CO2", kErrUnbalanceable, ""},
      {"NaCl=Na2Cl", kErrUnbalanceable, ""},
      {"O2=O3", kOk, "3O2=2O3"},
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", kOk, "2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O"},
      {"CH4+O2=CO2+H2O", kOk, "CH4+2O2=CO2+2H2O"},
      {"Fe2O3+CO=Fe+CO2", kOk, "Fe2O3+3CO=2Fe+3CO2"},
      {"Cl2+NaOH=NaCl+NaClO3+H2O", kOk, "3Cl2+6NaOH=5NaCl+NaClO3+3H2O"},
  };
  for (const Case& c : cases) Expect(c);
}

// Equations with a positive balancing must never be refused: a term that
// lacks both elements of a pair says nothing about their ratio, and several
// terms with one ratio are one value, not a range.
TEST(CompositionChecks, NeverRefusesABalanceableEquation) {
  const Case cases[] = {
      {"KClO3=KCl+O2", kOk, "2KClO3=2KCl+3O2"},
      {"C2H4+C3H6=C5H10", kOk, "C2H4+C3H6=C5H10"},
      {"NaHCO3=Na2CO3+H2O+CO2", kOk, "2NaHCO3=Na2CO3+H2O+CO2"},
      {"CH999=CH2+CH2000", kOk, nullptr},
      {"CH1000=CH2+CH2000", kOk, nullptr},
  };
  for (const Case& c : cases) Expect(c);
}

}  // namespace
