// The pivot form in machine integers against the same form in numbers of
// any size, and the one-dimensional answer read from it.
#include "engine/null_space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/support/equation_generator.h"

using namespace varnex;

namespace {

// An engine whose pipeline has built the matrix; false when it stopped before.
bool Prepare(const std::string& text, CChemEquation* eq) {
  eq->SetEquation(text.data(), text.size());
  eq->Balance();
  return (eq->m_error == 0 || eq->m_error == kErrUnbalanceable) && eq->m_termCount > 0 &&
         eq->m_elementCount > 0 && eq->m_matrix[0][0] >= 0;
}

void ExpectSameForm(const PivotForm& a, const PivotForm& b) {
  ASSERT_EQ(a.dimension, b.dimension);
  ASSERT_EQ(a.fits, b.fits);
  EXPECT_EQ(a.small, b.small);
  if (!a.fits) return;
  for (int i = 0; i < a.dimension; ++i) EXPECT_EQ(a.pivots[i], b.pivots[i]);
  for (int j = 0; j < a.terms; ++j) {
    EXPECT_EQ(a.den[j], b.den[j]) << "term " << j;
    for (int i = 0; i < a.dimension; ++i) EXPECT_EQ(a.mu[j][i], b.mu[j][i]) << j << ", " << i;
  }
}

// Random equations, each with its terms in a random pivot order: the same
// pivots, numerators and denominators both ways. The last group has counts
// of four digits, where the machine elimination overflows on some
// equations and must hand over to numbers of any size.
TEST(PivotForm, MachineIntegersAgreeWithBigNumbers) {
  struct Group {
    const char* name;
    uint64_t seed;
    int count;
    bool balanceable;
    generated::GeneratorOptions options;
  } groups[] = {
      {"small", 31, 800, true, {}},
      {"many terms", 32, 400, true, {6, 6, 4, 4, 3, 0.3}},
      {"arbitrary", 33, 800, false, {4, 4, 6, 6, 3, 0.3}},
      {"large counts", 3, 3000, false, {3, 3, 6, 9999, 3, 0.0}},
  };
  std::mt19937 rng(7);
  int overflowed = 0;
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    generated::EquationGenerator gen(g.seed, g.options);
    for (int i = 0; i < g.count; ++i) {
      const std::string text = g.balanceable ? gen.Balanceable() : gen.Arbitrary();
      CChemEquation eq;
      if (!Prepare(text, &eq)) continue;
      SCOPED_TRACE(text);
      const int reactants = CChemEquation::CountReactants(eq.m_input);
      int order[kMaxTerms];
      for (int t = 0; t < eq.m_termCount; ++t) order[t] = t;
      std::shuffle(order, order + eq.m_termCount, rng);
      PivotForm machine, exact;
      BuildPivotForm(eq, reactants, eq.m_termCount, eq.m_elementCount, order, &machine);
      BuildPivotFormExact(eq, reactants, eq.m_termCount, eq.m_elementCount, order, &exact);
      overflowed += machine.exact;
      ExpectSameForm(machine, exact);
    }
  }
  EXPECT_GT(overflowed, 0);
}

TEST(PivotForm, PositiveLine) {
  struct Case {
    const char* text;
    int state;  // PositiveLine's result
    std::vector<Coefficient> line;
  } cases[] = {
      {"H2+O2=H2O", 1, {2, 1, 2}},
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", 1, {2, 16, 2, 2, 5, 8}},
      {"C300H602+O2=CO2+H2O", 1, {2, 901, 600, 602}},
      {"H2O+CO=H2O+CO2", 0, {}},  // CO2 is 0 in every balancing
      {"C+O2=CO+CO2", -1, {}},    // two independent balancings
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CChemEquation eq;
    ASSERT_TRUE(Prepare(c.text, &eq));
    int order[kMaxTerms];
    for (int t = 0; t < eq.m_termCount; ++t) order[t] = eq.m_termCount - 1 - t;
    PivotForm form;
    BuildPivotForm(eq, CChemEquation::CountReactants(eq.m_input), eq.m_termCount, eq.m_elementCount,
                   order, &form);
    Coefficient line[kMaxTerms];
    ASSERT_EQ(PositiveLine(form, line), c.state);
    if (c.state == 1) {
      EXPECT_EQ(std::vector<Coefficient>(line, line + eq.m_termCount), c.line);
    }
  }
}

}  // namespace
