// End to end: equation text in, code and result text out.
#include <gtest/gtest.h>

#include "tests/engine/balance_helper.h"

namespace {

struct Case {
  const char* input;
  int code;
  const char* expected;
};

const Case kBalanced[] = {
    {"H2+O2=H2O", 0, "2H2+O2=2H2O"},
    {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", 0, "2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O"},
    {"Ca(OH)2+HCl=CaCl2+H2O", 0, "Ca(OH)2+2HCl=CaCl2+2H2O"},
    {"Fe2O3+CO=Fe+CO2", 0, "Fe2O3+3CO=2Fe+3CO2"},
    {"H2O2=H2O+O2", 0, "2H2O2=2H2O+O2"},
    {"H2=H2", 0, "H2=H2"},
    {"Cu+HNO3=Cu(NO3)2+NO+H2O", 0, "3Cu+8HNO3=3Cu(NO3)2+2NO+4H2O"},
    {"C100H202+O2=CO2+H2O", 0, "2C100H202+301O2=200CO2+202H2O"},
    {"C8H18+O2=CO2+H2O", 0, "2C8H18+25O2=16CO2+18H2O"},
    {"N2+H2=NH3", 0, "N2+3H2=2NH3"},
    {"O2=O3", 0, "3O2=2O3"},
};

TEST(Equation, Balances) {
  for (const Case& c : kBalanced) {
    SCOPED_TRACE(c.input);
    Outcome out = BalanceText(c.input);
    EXPECT_EQ(out.code, c.code);
    EXPECT_EQ(out.text, c.expected);
  }
}

}  // namespace
