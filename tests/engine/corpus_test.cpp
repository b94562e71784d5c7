// Every equation of the benchmark corpus balances: code 0, and the
// coefficients of the result text balance every element.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "engine/chem_equation.h"

namespace {

// The leading coefficient of each term of a result text; 1 where none.
std::vector<Coefficient> Coefficients(const std::string& result) {
  std::vector<Coefficient> out;
  size_t i = 0;
  while (i < result.size()) {
    Coefficient c = 0;
    bool digits = false;
    while (i < result.size() && std::isdigit(static_cast<unsigned char>(result[i]))) {
      c = c * 10 + (result[i++] - '0');
      digits = true;
    }
    out.push_back(digits ? c : 1);
    while (i < result.size() && result[i] != '+' && result[i] != '=') ++i;
    ++i;
  }
  return out;
}

TEST(Corpus, EveryEquationBalances) {
  std::ifstream in(VARNEX_CORPUS);
  ASSERT_TRUE(in) << VARNEX_CORPUS;
  std::string line;
  int equations = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE(line);
    ++equations;
    CChemEquation eq;
    eq.SetEquation(line.data(), line.size());
    eq.Balance();
    ASSERT_EQ(eq.m_error, 0);
    const std::vector<Coefficient> c = Coefficients(eq.GetResult());
    ASSERT_EQ(int(c.size()), eq.m_termCount);
    EXPECT_EQ(eq.IsBalanced(CChemEquation::CountReactants(eq.m_input), eq.m_termCount,
                            eq.m_elementCount, c.data()),
              0)
        << eq.GetResult();
  }
  EXPECT_GE(equations, 300);
}

}  // namespace
