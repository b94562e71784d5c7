#include "notation/answer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/chem_equation.h"
#include "notation/texts.h"
#include "tests/support/equation_generator.h"
#include "tests/support/known_equations.h"

namespace varnex::notation {
namespace {

struct EngineAnswer {
  int code;
  std::string result;
};

EngineAnswer Record(const std::string& text) {
  auto engine = std::make_unique<CChemEquation>();
  engine->SetEquation(text.c_str(), text.size());
  engine->Balance();
  return {engine->m_error, engine->m_error == 0 ? engine->GetResult() : ""};
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Each term as typed with its coefficient in front; the rest of the text
// (spaces, arrow, states, marks) kept.
TEST(NotationAnswer, KeepsTheTextAsTyped) {
  static const struct {
    const char* text;
    int code;
    const char* result;
  } cases[] = {
      {"MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O", 0,
       "MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O"},
      {"H2 + O2 -> H2O", 0, "2H2 + O2 -> 2H2O"},
      {"2H2 + 2O2 -> 2H2O", 0, "2H2 + O2 -> 2H2O"},
      {"1H2 + 1O2 → 1H2O", 0, "2H2 + O2 → 2H2O"},
      {"CuSO4·5H2O = CuSO4 + H2O", 0, "CuSO4·5H2O = CuSO4 + 5H2O"},
      {"Fe(s) + O2(g) = Fe2O3(s)", 0, "4Fe(s) + 3O2(g) = 2Fe2O3(s)"},
      {"KClO3 = KCl + O2↑", 0, "2KClO3 = 2KCl + 3O2↑"},
      {"Fe^3+ + e^- = Fe^2+", 0, "Fe^3+ + e^- = Fe^2+"},
      {"Cu{2+} + {e-} = Cu", 0, "Cu{2+} + 2{e-} = Cu"},
      {"Hg+2 + Hg = Hg2+2", 0, "Hg+2 + Hg = Hg2+2"},
      {"Fe{3+} + Cu = Fe{2+} + Cu{2+}", 0, "2Fe{3+} + Cu = 2Fe{2+} + Cu{2+}"},
      {"Na++Cl-=NaCl", 0, "Na++Cl-=NaCl"},
      {"Cu + Ag+ = Cu2+ + Ag", 0, "Cu + 2Ag+ = Cu2+ + 2Ag"},
      {"Cr2O72- + Fe2+ + H+ = Cr3+ + Fe3+ + H2O", 0,
       "Cr2O72- + 6Fe2+ + 14H+ = 2Cr3+ + 6Fe3+ + 7H2O"},
      {"I2 + I- = I3-", 0, "I2 + I- = I3-"},  // I³⁻ does not balance: I₃⁻
      // A family (H2O2 also decomposes): the smallest sum, not the textbook's
      // 2, 5, 6, 2, 5, 8.
      {"MnO₄⁻ + H₂O₂ + H⁺ → Mn²⁺ + O₂ + H₂O", 0, "2MnO₄⁻ + H₂O₂ + 6H⁺ → 2Mn²⁺ + 3O₂ + 4H₂O"},
      {"[Cu(NH3)4]SO4 = CuSO4 + NH3", 0, "[Cu(NH3)4]SO4 = CuSO4 + 4NH3"},
      {"K4[Fe(CN)6] + KMnO4 + H2SO4 = KHSO4 + Fe2(SO4)3 + MnSO4 + HNO3 + CO2 + H2O", 0,
       "10K4[Fe(CN)6] + 122KMnO4 + 299H2SO4 = 162KHSO4 + 5Fe2(SO4)3 + 122MnSO4 + 60HNO3 + "
       "60CO2 + 188H2O"},
      {"Ｈ２＋Ｏ２＝Ｈ２Ｏ", 0, "2Ｈ２＋Ｏ２＝2Ｈ２Ｏ"},
      {"H2+O2=H2O。", 0, "2H2+O2=2H2O"},
      // Beyond the engine's limits: the smallest balancing, of any size.
      {"C300H602 + O2 = CO2 + H2O", 0, "2C300H602 + 901O2 = 600CO2 + 602H2O"},
      {"C5000H10002 + O2 = CO2 + H2O", 0, "2C5000H10002 + 15001O2 = 10000CO2 + 10002H2O"},
      // Failures.
      {"C6H12O6 = CO2 + H2O + O2", 10, ""},
      {"H2 + O2 = H2O + Xx", kErrUnknownElement, ""},
      {"Fe^3+ = Fe", kErrChargeOneSide, ""},
      {"NaCl = Na + Cl + K", kErrOneSide, ""},
      {"H2O = H2O2", 10, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Answer a = BalanceNotation(c.text, false);
    EXPECT_EQ(a.code, c.code) << Message(a, Language::kEnglish);
    EXPECT_EQ(a.result, c.result);
  }
}

// Whether the strict grammar reads an empty term in text (a "+" next to
// another "+", the "=" or an end): there it drops it, and textbook notation
// reads the "+" before it as a charge, so the two are not the same equation.
bool HasEmptyTerm(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '+') continue;
    if (i == 0 || i + 1 == text.size() || text[i - 1] == '=' || text[i + 1] == '=' ||
        text[i + 1] == '+') {
      return true;
    }
  }
  return false;
}

// A text of the strict grammar (once spaces, states, typed coefficients and
// the arrow are taken away) that the strict grammar reads as the same
// equation gets exactly the engine's code and coefficients.
TEST(NotationAnswer, StrictTextsGetTheEnginesAnswer) {
  std::vector<std::string> texts;
  for (const auto& k : known::kBalanced) texts.push_back(k.input);
  for (const char* t : {"H2O=H2O2", "H2=O2", "H2O0=H2O", "H2O=H2O2+O3", "Ca(OH)2+HCl=CaCl2+H2O",
                        "H2+O2=H2O+H2O2", "KMnO4+H2O2+H2SO4=K2SO4+MnSO4+O2+H2O", "A+=B"}) {
    texts.push_back(t);
  }
  generated::EquationGenerator generator(8);
  for (int i = 0; i < 300; ++i)
    texts.push_back(i % 2 ? generator.Balanceable() : generator.Arbitrary());
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const EngineAnswer engine = Record(text);
    if (engine.code != 0 && engine.code != 8 && engine.code != 9 && engine.code != 10) continue;
    if (HasEmptyTerm(text)) continue;
    const Answer a = BalanceNotation(text, false);
    if (a.code == kErrUnknownElement) continue;  // the generator's symbols need not exist
    EXPECT_EQ(a.code, engine.code);
    EXPECT_EQ(a.result, engine.result);
    // The same equation with spaces, states, typed coefficients and an arrow.
    if (engine.code != 0) continue;
    std::string spaced;
    for (char c : text) {
      if (c == '+')
        spaced += " + ";
      else if (c == '=')
        spaced += " -> 1";
      else
        spaced += c;
    }
    std::string expected;
    for (char c : engine.result) {
      if (c == '+')
        expected += " + ";
      else if (c == '=')
        expected += " -> ";
      else
        expected += c;
    }
    EXPECT_EQ(BalanceNotation(spaced, false).result, expected) << spaced;
  }
}

TEST(NotationAnswer, StrictIsTheEngineOnTheBytes) {
  for (const char* text : {"H2+O2=H2O", "H2 + O2 = H2O", "", "H2++O2=H2O", "Na++Cl-=NaCl", "h2o",
                           "2H2+O2=2H2O", "Fe^3+ + e = Fe^2+", "C300H602+O2=CO2+H2O"}) {
    SCOPED_TRACE(text);
    const EngineAnswer engine = Record(text);
    const Answer a = BalanceNotation(text, true);
    EXPECT_EQ(a.code, engine.code);
    EXPECT_EQ(a.result, engine.result);
    EXPECT_EQ(Message(a, Language::kChinese), MessageOf(engine.code, Language::kChinese));
  }
}

TEST(NotationAnswer, Explanations) {
  static const struct {
    const char* text;
    const char* english;
  } cases[] = {
      {"H2 + O2 = H2O", ""},
      {"2H2 + O2 -> 2H2O", "The typed coefficients already balance.\n"},
      {"2H2 + 2O2 -> 2H2O", "The typed coefficients do not balance: O: 4 left, 2 right.\n"},
      {"Fe^3+ + 2e- = Fe^2+",
       "The typed coefficients do not balance: charge: +1 left, +2 right.\n"},
      {"C6H12O6=CO2+H2O+O2",
       "O2 balances only on the other side of the arrow: it belongs on the left.\n"},
      {"NaCl = Na + Cl + K", "K occurs only on the right.\n"},
      {"Fe^3+ = Fe",
       "Only the left side carries a charge; add electrons (e-) or check the charges.\n"},
      {"H2+O2=H2O+H2O2",
       "This equation has 2 independent balancings; it mixes these reactions:\n"
       "2H2+O2=2H2O\n"
       "H2+O2=H2O2\n"
       "Every combination of them with positive coefficients balances; the answer is the first "
       "balancing in the search order.\n"},
      {"KMnO4 + H2O2 + H2SO4 = K2SO4 + MnSO4 + O2 + H2O",
       "This equation has 2 independent balancings; it mixes these reactions:\n"
       "2H2O2=O2+2H2O\n"
       "4KMnO4+6H2SO4=2K2SO4+4MnSO4+5O2+6H2O\n"
       "Every combination of them with positive coefficients balances; the answer is the first "
       "balancing in the search order.\n"},
      {"H^+ + OH^- + H2 + O2 = H2O + H2O2",
       "This equation has 3 independent balancings; it mixes these reactions:\n"},
      {"Cu + Ag+ = Cu2+ + Ag",
       "\"Cu2+\" was read as Cu²⁺ (the last digit is the charge); if the digits are counts, "
       "write Cu2^+.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Answer a = BalanceNotation(c.text, false);
    const std::string lines = Joined(Explanation(a, Language::kEnglish));
    EXPECT_EQ(lines.substr(0, std::string(c.english).size()), c.english);
    if (std::string(c.english).empty()) {
      EXPECT_EQ(lines, "");
    }
    // Every English line has its Chinese counterpart.
    EXPECT_EQ(Explanation(a, Language::kChinese).size(), Explanation(a, Language::kEnglish).size());
  }
}

TEST(NotationAnswer, MessagesNameTheProblemAndColumn) {
  static const struct {
    const char* text;
    const char* english;
    const char* chinese;
  } cases[] = {
      {"H2 + O2 = H2O + Xx", "Unknown element symbol: \"Xx\" at column 17",
       "未知的元素符号：第17个字符处的“Xx”"},
      {"Ca(OH2 = CaO", "Brackets do not match: \"(\" at column 3 is never closed",
       "括号不匹配：第3个字符“(”没有配对的右括号"},
      {"H₂ + O₂ = H₂O %", "The equation contains illegal characters: \"%\" at column 15",
       "方程式中存在有非法字符：第15个字符“%”"},
      {"H2O0=H2O", "An atom count must not be zero: a count of 0 at column 4",
       "原子个数不得为零：第4个字符处的数字为0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Answer a = BalanceNotation(c.text, false);
    EXPECT_EQ(Message(a, Language::kEnglish), c.english);
    EXPECT_EQ(Message(a, Language::kChinese), c.chinese);
  }
}

TEST(NotationAnswer, DisplayInUnicode) {
  static const struct {
    const char* text;
    const char* display;
  } cases[] = {
      {"MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O", "MnO₄⁻ + 5Fe²⁺ + 8H⁺ = Mn²⁺ + 5Fe³⁺ + 4H₂O"},
      {"CuSO4*5H2O -> CuSO4 + H2O", "CuSO₄·5H₂O → CuSO₄ + 5H₂O"},
      {"N2 + H2 <=> NH3(g)↑", "N₂ + 3H₂ ⇌ 2NH₃(g)↑"},
      {"SO42- + Ba2+ = BaSO4↓", "SO₄²⁻ + Ba²⁺ = BaSO₄↓"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Answer a = BalanceNotation(c.text, false);
    ASSERT_EQ(a.code, 0);
    EXPECT_EQ(DisplayEquation(a), c.display);
  }
}

// No positive balancing found is 10 only when the solver settled it; when its
// work ran out first, the answer must not claim the equation is wrong.
TEST(NotationAnswer, UnsettledIsNotUnbalanceable) {
  BalanceAnswer b;
  b.kind = BalanceKind::kNotPositive;
  EXPECT_EQ(UnbalancedCode(b), 10);
  b.smallestProven = false;
  EXPECT_EQ(UnbalancedCode(b), 28);
  b.kind = BalanceKind::kNone;
  b.smallestProven = true;
  EXPECT_EQ(UnbalancedCode(b), 10);
}

}  // namespace
}  // namespace varnex::notation
