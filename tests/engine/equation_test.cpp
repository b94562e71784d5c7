// End to end: equation text in, code and result text out.
#include <gtest/gtest.h>

#include "tests/engine/balance_helper.h"
#include "tests/support/known_equations.h"

namespace {

TEST(Equation, Balances) {
  for (const varnex::known::Balanced& c : varnex::known::kBalanced) {
    SCOPED_TRACE(c.input);
    Outcome out = BalanceText(c.input);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.text, c.result);
  }
}

// The search, or an exact program that runs out of work, may meet a multiple
// of a balancing first; the result is divided by the common factor of its
// coefficients, as a textbook writes it.
TEST(Equation, ResultInLowestTerms) {
  const struct {
    const char* input;
    const char* result;
  } cases[] = {
      {"NH3+O2=N2+H2O", "4NH3+3O2=2N2+6H2O"},
      {"NH3+CuO=Cu+N2+H2O", "2NH3+3CuO=3Cu+N2+3H2O"},
      {"KMnO4+Na2SO3+H2O=MnO2+Na2SO4+KOH", "2KMnO4+3Na2SO3+H2O=2MnO2+3Na2SO4+2KOH"},
      {"XeF2+H2O=Xe+O2+HF", "2XeF2+2H2O=2Xe+O2+4HF"},
      // Two independent balancings, coefficients beyond the search: the
      // smallest-sum program runs out of work with a multiple of this one.
      {"C305H602+O2(OH)2=CO2+H3C302H602+OO", "101C305H602+454O2(OH)2=CO2+102H3C302H602+907OO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const Outcome out = BalanceText(c.input);
    EXPECT_EQ(out.code, 0);
    EXPECT_EQ(out.text, c.result);
  }
}

}  // namespace
