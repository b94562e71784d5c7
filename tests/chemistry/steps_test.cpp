// The working step by step: it must end exactly at the answer.
#include "chemistry/steps.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/equation_generator.h"
#include "tests/support/known_equations.h"

namespace varnex::chemistry {
namespace {

using notation::BalanceNotation;
using notation::Language;

// Textbook equations of every kind the working meets: fractions on the way,
// ions and the charge, electrons, hydrates, equations solved only together,
// and families.
constexpr const char* kTextbook[] = {
    "KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O",
    "Cu + HNO3 = Cu(NO3)2 + NO + H2O",
    "Cu + HNO3(浓) = Cu(NO3)2 + NO2↑ + H2O",
    "C2H5OH + O2 = CO2 + H2O",
    "FeS2 + O2 = Fe2O3 + SO2",
    "NH3 + O2 = NO + H2O",
    "KClO3 + HCl = KCl + Cl2 + H2O",
    "MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O",
    "Cr2O7^2- + I^- + H^+ = Cr^3+ + I2 + H2O",
    "MnO4^- + e- + H^+ = Mn^2+ + H2O",
    "CuSO4·5H2O = CuSO4 + H2O",
    "Fe4(Fe(CN)6)3 + O2 = Fe2O3 + CO2 + NO2",
    "K4Fe(CN)6 + KMnO4 + H2SO4 = KHSO4 + Fe2(SO4)3 + MnSO4 + HNO3 + CO2 + H2O",
    "H2 + O2 + C = H2O + CO2 + CO",
    "KMnO4 + H2O2 + H2SO4 = K2SO4 + MnSO4 + O2 + H2O",
    "4H2 + 2O2 = 4H2O",
};

// The working's last coefficients are the answer's, and its last line is the
// balanced equation.
void ExpectEndsAtAnswer(const notation::Answer& answer, Language language) {
  const std::vector<StepBlock> steps = Steps(answer, language);
  ASSERT_FALSE(steps.empty());
  for (const StepBlock& block : steps) {
    EXPECT_EQ(block.coefficients, answer.coefficients) << MethodName(block.method);
    ASSERT_FALSE(block.lines.empty());
    const std::string& last = block.lines.back();
    const std::string display = notation::DisplayEquation(answer);
    // DisplayEquation may join with the typed arrow; compare the left side.
    const std::string left = display.substr(0, display.find(" = "));
    EXPECT_NE(last.find(left), std::string::npos) << last << " / " << display;
  }
}

TEST(Steps, EndAtTheAnswerOnTextbookEquationsInBothLanguages) {
  for (const char* equation : kTextbook) {
    SCOPED_TRACE(equation);
    const notation::Answer answer = BalanceNotation(equation, false);
    ASSERT_EQ(answer.code, 0);
    ExpectEndsAtAnswer(answer, Language::kChinese);
    ExpectEndsAtAnswer(answer, Language::kEnglish);
  }
  for (const known::Balanced& b : known::kBalanced) {
    SCOPED_TRACE(b.input);
    const notation::Answer answer = BalanceNotation(b.input, false);
    if (answer.code == 0) ExpectEndsAtAnswer(answer, Language::kChinese);
  }
}

TEST(Steps, EndAtTheAnswerOnRandomEquations) {
  generated::EquationGenerator generator(20261213);
  for (int i = 0; i < 400; ++i) {
    const std::string equation = generator.Balanceable();
    SCOPED_TRACE(equation);
    const notation::Answer answer = BalanceNotation(equation, false);
    if (answer.code == 0) ExpectEndsAtAnswer(answer, Language::kEnglish);
  }
}

TEST(Steps, WorkTheAlgebraicMethodAsATextbookDoes) {
  const notation::Answer answer = BalanceNotation("KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O", false);
  const StepBlock block = AlgebraicSteps(answer, Language::kChinese);
  const std::vector<std::string> expected = {
      "设各物质的化学计量数依次为 a～f：a KMnO₄ + b HCl = c KCl + d MnCl₂ + e Cl₂ + f H₂O",
      "根据原子守恒，每种元素列一个方程：",
      "  K：a = c",
      "  Mn：a = d",
      "  O：4a = f",
      "  H：b = 2f",
      "  Cl：b = c + 2d + 2e",
      "令 a = 1（KMnO₄ 含原子最多）。",
      "由 K 的方程得 c = 1",
      "由 Mn 的方程得 d = 1",
      "由 O 的方程得 f = 4",
      "由 H 的方程得 b = 8",
      "由 Cl 的方程得 e = 5/2",
      "各系数都乘以 2（分母的最小公倍数），化为整数：a = 2，b = 16，c = 2，d = 2，e = 5，f = 8",
      "检验：每种元素两边原子数相等。",
      "配平的化学方程式：2KMnO₄ + 16HCl = 2KCl + 2MnCl₂ + 5Cl₂ + 8H₂O",
  };
  EXPECT_EQ(block.lines, expected);

  // The charge has its equation, with the signs of the ions.
  const StepBlock ionic = AlgebraicSteps(
      BalanceNotation("MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O", false), Language::kEnglish);
  EXPECT_NE(
      std::find(ionic.lines.begin(), ionic.lines.end(), "  charge: \u2212a + 2b + c = 2d + 3e"),
      ionic.lines.end());
}

TEST(Steps, FamilyNamesItsFreeUnknownsAndIndependentReactions) {
  const notation::Answer answer = BalanceNotation("H2 + O2 + C = H2O + CO2 + CO", false);
  ASSERT_EQ(answer.dimension, 3);
  const StepBlock block = AlgebraicSteps(answer, Language::kEnglish);
  std::string all;
  for (const std::string& line : block.lines) all += line + "\n";
  EXPECT_NE(all.find("These equations fix only 3 of the 6 unknowns"), std::string::npos) << all;
  EXPECT_NE(all.find("more than one answer balances"), std::string::npos) << all;
  // One line per independent reaction, each itself balanced.
  int reactions = 0;
  for (const std::string& line : block.lines) {
    reactions += line.rfind("  ", 0) == 0 && line.find(" = ") != std::string::npos &&
                 line.find(':') == std::string::npos;
  }
  EXPECT_EQ(reactions, 3) << all;
}

TEST(Steps, NoneWithoutABalancing) {
  EXPECT_TRUE(Steps(BalanceNotation("H2O = H2O2", false), Language::kChinese).empty());
  EXPECT_TRUE(Steps(BalanceNotation("H2 + O2", false), Language::kChinese).empty());
}

}  // namespace
}  // namespace varnex::chemistry
