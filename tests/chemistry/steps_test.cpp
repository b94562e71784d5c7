// The working step by step: it must end exactly at the answer.
#include "chemistry/steps.h"

#include <gtest/gtest.h>

#include <string>

#include "chemistry/completion.h"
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
    // Redox equations for the oxidation-number and half-reaction methods.
    "Cl2 + OH^- = Cl^- + ClO3^- + H2O",
    "Cl2 + NaOH = NaCl + NaClO3 + H2O",
    "ClO3^- + Cl^- + H^+ = Cl2 + H2O",
    "NH4NO3 = HNO3 + N2 + H2O",
    "H2S + H2SO4(浓) = S + SO2 + H2O",
    "Cu2S + HNO3 = Cu(NO3)2 + H2SO4 + NO + H2O",
    "Fe3O4 + CO = Fe + CO2",
    "C3H8 + O2 = CO2 + H2O",
    "MnO4^- + SO3^2- + H2O = MnO2 + SO4^2- + OH^-",
    "MnO4^- + H2O2 + H^+ = Mn^2+ + O2 + H2O",
    "Cu^2+ + I^- = CuI + I2",
    "NO2 + H2O = HNO3 + NO",
    "H2O2 = H2O + O2",
    "KMnO4 = K2MnO4 + MnO2 + O2",
    "Cu + Fe^3+ = Cu^2+ + Fe^2+",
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

// Which methods work each equation, in order, and what the algebraic working
// says of the redox methods that do not apply.
TEST(Steps, RedoxMethodsWhereTheyApply) {
  struct Case {
    const char* equation;
    std::vector<const char*> methods;
    const char* note;  // the algebraic working's first line when it starts with a note
  };
  const Case cases[] = {
      {"KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O", {"oxidation-number", "algebraic"}, ""},
      {"MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O",
       {"oxidation-number", "half-reaction", "algebraic"},
       ""},
      {"Cl2 + OH^- = Cl^- + ClO3^- + H2O", {"oxidation-number", "half-reaction", "algebraic"}, ""},
      // The determined member of a family: the electron count fixes it.
      {"KMnO4 + H2O2 + H2SO4 = K2SO4 + MnSO4 + O2 + H2O", {"oxidation-number", "algebraic"}, ""},
      {"NaOH + HCl = NaCl + H2O",
       {"algebraic"},
       "化合价升降法不适用：没有元素的化合价发生变化，不是氧化还原反应。"},
      {"H2 + O2 + C = H2O + CO2 + CO",
       {"algebraic"},
       "化合价升降法不适用：这个方程式有不止一组独立的配平，电子得失定不出唯一的系数。"},
      // Mn is reduced into two products: one electron count, two unknowns.
      {"KMnO4 = K2MnO4 + MnO2 + O2",
       {"algebraic"},
       "化合价升降法不适用：失去或得到的电子分散在几种物质中，由电子得失定不出系数。"},
      {"MnO4^- + e- + H^+ = Mn^2+ + H2O",
       {"algebraic"},
       "化合价升降法不适用：方程式中写有电子（半反应）。"},
      // Iodide is partly oxidised and partly kept in CuI: no clean halves.
      {"Cu^2+ + I^- = CuI + I2",
       {"oxidation-number", "algebraic"},
       "离子-电子法不适用：这些粒子不能清楚地分成氧化和还原两组。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equation);
    // As the front ends answer it: the family's member chemistry decides.
    const Completion done = AnswerEquation(c.equation, false, Medium::kNone);
    const std::vector<StepBlock> steps = Steps(done.answer, Language::kChinese);
    std::vector<std::string> methods, expected(c.methods.begin(), c.methods.end());
    for (const StepBlock& b : steps) methods.push_back(MethodName(b.method));
    EXPECT_EQ(methods, expected);
    ASSERT_FALSE(steps.empty());
    const std::string& first = steps.back().lines.front();
    if (*c.note != 0) {
      EXPECT_EQ(first, c.note);
    } else {
      EXPECT_TRUE(first.starts_with("设各物质")) << first;
    }
  }
}

TEST(Steps, OxidationNumberMethodCountsElectronsWithoutCrossing) {
  // KClO3 + 6HCl: Cl +5 -> 0 and Cl -1 -> 0, five electrons; the Cl of HCl
  // only partly changes, so it is counted per atom.
  const std::vector<StepBlock> steps =
      Steps(BalanceNotation("KClO3 + HCl = KCl + Cl2 + H2O", false), Language::kChinese);
  ASSERT_EQ(steps.front().method, Method::kOxidationNumber);
  const std::vector<std::string> expected = {
      "标出化合价变化的元素：Cl −1 → 0（HCl → Cl₂）；Cl +5 → 0（KClO₃ → Cl₂）",
      "化合价升高：Cl −1 → 0，每个 Cl 原子失去 1e⁻",
      "化合价降低：KClO₃ 中 Cl +5 → 0，每个 KClO₃ 得到 5e⁻",
      "得失电子的最小公倍数是 5（转移的电子数）：被氧化的 Cl 原子 5 个，KClO₃ 配 1",
      "用观察法配平其余物质：",
      "  由 K 守恒：KCl 配 1",
      "  由 O 守恒：H₂O 配 3",
      "  由 H 守恒：HCl 配 6",
      "  由 Cl 守恒：Cl₂ 配 3",
      "检验：各元素原子数相等；失去和得到的电子都是 5 个。",
      "配平的化学方程式：KClO₃ + 6HCl = KCl + 3Cl₂ + 3H₂O",
  };
  EXPECT_EQ(steps.front().lines, expected);

  // A species with two changing elements counts both: FeS2 loses 1 + 5×2.
  const std::vector<StepBlock> pyrite =
      Steps(BalanceNotation("FeS2 + O2 = Fe2O3 + SO2", false), Language::kEnglish);
  ASSERT_EQ(pyrite.front().method, Method::kOxidationNumber);
  EXPECT_EQ(pyrite.front().lines[1],
            "Up: Fe +2 → +3, S −1 → +4 in FeS₂, each FeS₂ loses 1 + 5×2 = 11e⁻");
  EXPECT_EQ(pyrite.front().lines[3],
            "The least common multiple of 11 and 4 is 44 (electrons transferred): FeS₂ takes 4, "
            "O₂ takes 11");
}

TEST(Steps, HalfReactionMethodInBase) {
  const std::vector<StepBlock> steps =
      Steps(BalanceNotation("Cl2 + OH^- = Cl^- + ClO3^- + H2O", false), Language::kEnglish);
  ASSERT_EQ(steps.size(), 3u);
  ASSERT_EQ(steps[1].method, Method::kHalfReaction);
  const std::vector<std::string> expected = {
      "Split the reaction into an oxidation, Cl₂ → ClO₃⁻, and a reduction, Cl₂ → Cl⁻ (Cl₂ is "
      "both oxidised and reduced)",
      "The oxidation:",
      "  atoms other than O and H: Cl₂ → 2ClO₃⁻",
      "  O with H₂O: Cl₂ + 6H₂O → 2ClO₃⁻",
      "  H with H⁺: Cl₂ + 6H₂O → 2ClO₃⁻ + 12H⁺",
      "  in base, 12OH⁻ added to both sides make H₂O with the H⁺: Cl₂ + 12OH⁻ → 2ClO₃⁻ + 6H₂O",
      "  the charge with e⁻: Cl₂ + 12OH⁻ = 2ClO₃⁻ + 6H₂O + 10e⁻",
      "The reduction:",
      "  atoms other than O and H: Cl₂ → 2Cl⁻",
      "  the charge with e⁻: Cl₂ + 2e⁻ = 2Cl⁻",
      "Electrons lost equal electrons gained (10): the oxidation ×1, the reduction ×5",
      "Added: Cl₂ + 12OH⁻ + 5Cl₂ + 10e⁻ = 2ClO₃⁻ + 6H₂O + 10e⁻ + 10Cl⁻",
      "Cancel 10e⁻ on both sides: 6Cl₂ + 12OH⁻ = 10Cl⁻ + 2ClO₃⁻ + 6H₂O",
      "Divide by the common factor 2.",
      "The balanced equation: 3Cl₂ + 6OH⁻ = 5Cl⁻ + ClO₃⁻ + 3H₂O",
  };
  EXPECT_EQ(steps[1].lines, expected);
}

TEST(Steps, NoneWithoutABalancing) {
  EXPECT_TRUE(Steps(BalanceNotation("H2O = H2O2", false), Language::kChinese).empty());
  EXPECT_TRUE(Steps(BalanceNotation("H2 + O2", false), Language::kChinese).empty());
}

}  // namespace
}  // namespace varnex::chemistry
