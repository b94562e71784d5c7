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

}  // namespace
