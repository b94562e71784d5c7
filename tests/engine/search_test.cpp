// The links, the ratio table and the band search, on the worked examples.
#include "engine/search.h"

#include <gtest/gtest.h>

#include <vector>

using namespace varnex;

namespace {

// An engine whose pipeline has run up to the matrix, with its links built.
struct Prepared {
  CChemEquation eq;
  LinkTable links;
  explicit Prepared(const char* text) {
    eq.SetEquation(text);
    eq.Balance();
    BuildLinks(eq, CChemEquation::CountReactants(eq.m_input), eq.m_termCount, eq.m_elementCount,
               &links);
  }
  std::vector<Coefficient> Steps() const {
    return std::vector<Coefficient>(links.addvalue, links.addvalue + links.terms);
  }
  std::vector<bool> Linked() const {
    return std::vector<bool>(links.linked, links.linked + links.terms);
  }
};

TEST(Links, StepValuesAndLinkedProducts) {
  struct Case {
    const char* text;
    std::vector<Coefficient> steps;
    std::vector<bool> linked;
  } cases[] = {
      {"Fe2O3+CO=Fe+CO2", {1, 1, 2, 1}, {false, false, true, true}},
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", {1, 8, 1, 1, 1, 4}, {false, false, true, true, false, true}},
      {"H2+O2=H2O", {2, 1, 2}, {false, false, true}},
      {"N2+H2=NH3", {1, 3, 2}, {false, false, true}},
      {"O2=O3", {3, 2}, {false, true}},
      {"H2=H2", {1, 1}, {false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Prepared p(c.text);
    EXPECT_EQ(p.Steps(), c.steps);
    EXPECT_EQ(p.Linked(), c.linked);
  }
}

TEST(Links, RatioTableAfterConsistency) {
  Prepared p("Fe2O3+CO=Fe+CO2");
  EXPECT_EQ(p.links.reactantWeight[0][2], 1);
  EXPECT_EQ(p.links.productWeight[0][2], 2);
  EXPECT_EQ(p.links.reactantWeight[1][3], 1);
  EXPECT_EQ(p.links.productWeight[1][3], 1);
  EXPECT_EQ(p.links.reactantWeight[0][3], 0);
}

TEST(OdometerSearch, WorkedExamples) {
  struct Case {
    const char* text;
    std::vector<Coefficient> coefficients;
    int band;
    int shift;       // -1: not checked
    uint64_t tests;  // 0: not checked
  } cases[] = {
      {"H2+O2=H2O", {2, 1, 2}, 0, 0, 1},
      {"N2+H2=NH3", {1, 3, 2}, 0, 0, 1},
      {"O2=O3", {3, 2}, 0, 0, 1},
      {"H2=H2", {1, 1}, 0, 0, 1},
      {"Fe2O3+CO=Fe+CO2", {1, 3, 2, 3}, 0, 0, 3},
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", {2, 16, 2, 2, 5, 8}, 1, 4, 0},
      {"C8H18+O2=CO2+H2O", {2, 25, 16, 18}, 4, -1, 0},
      {"C100H202+O2=CO2+H2O", {2, 301, 200, 202}, 50, -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Prepared p(c.text);
    Coefficient cur[kMaxTerms];
    SearchOutcome out = OdometerSearch(p.eq, p.links, cur);
    ASSERT_TRUE(out.found);
    EXPECT_EQ(std::vector<Coefficient>(cur, cur + p.links.terms), c.coefficients);
    EXPECT_EQ(out.band, c.band);
    if (c.shift >= 0) {
      EXPECT_EQ(out.shift, c.shift);
    }
    if (c.tests > 0) {
      EXPECT_EQ(out.tests, c.tests);
    }
  }
}

// When every band is exhausted the odometer is left where its last carry put
// it: the first term at 595 or above, O2 at its step, the linked products as
// last derived from 600.
TEST(OdometerSearch, ExhaustionLeavesTheLastCarry) {
  Prepared p("C300H602+O2=CO2+H2O");
  Coefficient cur[kMaxTerms];
  SearchOutcome out = OdometerSearch(p.eq, p.links, cur);
  EXPECT_FALSE(out.found);
  EXPECT_EQ(std::vector<Coefficient>(cur, cur + 4),
            (std::vector<Coefficient>{595, 1, 600 * 300, 600 * 301}));
}

TEST(Arithmetic, HelpersReturnMinusOneWithoutResult) {
  EXPECT_EQ(CChemEquation::Gcd(12, 18), 6);
  EXPECT_EQ(CChemEquation::Gcd(18, 12), 6);
  EXPECT_EQ(CChemEquation::Gcd(7, 7), 7);
  EXPECT_EQ(CChemEquation::Gcd(0, 5), -1);
  EXPECT_EQ(CChemEquation::Lcm(4, 6), 12);
  EXPECT_EQ(CChemEquation::Lcm(0, 6), -1);
  EXPECT_EQ(CChemEquation::Lcm(1LL << 40, (1LL << 40) + 1), -1);  // would overflow
  int64_t a = 0, b = 0;
  EXPECT_EQ(CChemEquation::ReducePair(4, 6, &a, &b), 0);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);
  a = b = 99;
  EXPECT_EQ(CChemEquation::ReducePair(0, 6, &a, &b), -1);
  EXPECT_EQ(a, 99);
}

TEST(Arithmetic, IsBalancedWithLargeCoefficients) {
  CChemEquation eq;
  eq.SetEquation("H2+O2=H2O");
  eq.Balance();
  const Coefficient good[] = {2, 1, 2};
  const Coefficient bad[] = {2, 2, 2};
  const Coefficient huge[] = {2000000000000LL, 1000000000000LL, 2000000000000LL};
  EXPECT_EQ(eq.IsBalanced(2, 3, 2, good), 0);
  EXPECT_EQ(eq.IsBalanced(2, 3, 2, bad), -1);
  EXPECT_EQ(eq.IsBalanced(2, 3, 2, huge), 0);
  EXPECT_EQ(eq.IsBalanced(2, 3, 0, good), -1);  // no element: nothing balances
}

}  // namespace
