// The verdict on typed coefficients, as a teacher marks a worksheet.
#include "chemistry/verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/periodic_table.h"

namespace varnex::chemistry {
namespace {

using notation::BalanceNotation;
using notation::Language;

// "H 2 4": the element (or "charge") and its two sides' totals.
std::vector<std::string> OffText(const TypedCheck& check) {
  std::vector<std::string> out;
  for (const Imbalance& o : check.off) {
    out.push_back((o.element == notation::kChargeRow
                       ? std::string("charge")
                       : std::string(notation::ElementSymbol(o.element))) +
                  " " + RationalText(o.left) + " " + RationalText(o.right));
  }
  return out;
}

TEST(Verdict, JudgesTypedCoefficientsAsATeacherWould) {
  static const struct {
    const char* equation;
    Verdict verdict;
    std::vector<std::string> off;
  } cases[] = {
      // A missing coefficient means 1.
      {"C + O2 = CO2", Verdict::kCorrect, {}},
      {"2H2 + O2 = 2H2O", Verdict::kCorrect, {}},
      {"2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O", Verdict::kCorrect, {}},
      {"4H2 + 2O2 = 4H2O", Verdict::kNotLowest, {}},
      {"H2 + O2 = 2H2O", Verdict::kUnbalanced, {"H 2 4"}},
      // Every element that is off, in the order the equation names them.
      {"Fe + O2 = Fe2O3", Verdict::kUnbalanced, {"Fe 1 2", "O 2 3"}},
      // Atoms balance, the charge does not.
      {"MnO4^- + Fe^2+ + 8H^+ = Mn^2+ + Fe^3+ + 4H2O", Verdict::kUnbalanced, {"charge 9 5"}},
      {"Cu + Ag^+ = Cu^2+ + Ag", Verdict::kUnbalanced, {"charge 1 2"}},
      // Electrons taken away stand against their own side, as written.
      {"Zn - 2e- = Zn2+", Verdict::kCorrect, {}},
      {"CH4 - 8e- + 10OH- = CO32- + 7H2O", Verdict::kCorrect, {}},
      {"Zn - e- = Zn2+", Verdict::kUnbalanced, {"charge 1 2"}},
      // Fractions: right in a thermochemical equation, not in an ordinary one.
      {"H2(g) + 1/2O2(g) = H2O(l)  ΔH = -285.8 kJ/mol", Verdict::kCorrect, {}},
      {"C2H6(g) + 3½O2(g) = 2CO2(g) + 3H2O(l)；ΔH=-1559.8kJ/mol", Verdict::kCorrect, {}},
      {"H2 + ½O2 = H2O", Verdict::kNotLowest, {}},
      {"H2 + 1/3O2 = H2O", Verdict::kUnbalanced, {"O 2/3 1"}},
      {"Xx + O2 = XxO", Verdict::kUnreadable, {}},
      {"H2 + O2", Verdict::kUnreadable, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    const notation::Answer answer = BalanceNotation(c.equation, false);
    const TypedCheck check = CheckTypedCoefficients(answer);
    EXPECT_EQ(VerdictName(check.verdict), std::string(VerdictName(c.verdict)));
    EXPECT_EQ(OffText(check), c.off);
  }
}

TEST(Verdict, SaysWhatIsWrongInEitherLanguage) {
  static const struct {
    const char* equation;
    const char* zh;
    const char* en;
  } cases[] = {
      {"4H2 + 2O2 = 4H2O", "已配平，但系数不是最简整数比（各系数都能被 2 整除）",
       "balanced, but not in lowest terms (every coefficient divides by 2)"},
      {"Fe^3+ + Cu = Fe^2+ + Cu^2+", "未配平：电荷 左边 +3，右边 +4",
       "not balanced: charge +3 on the left, +4 on the right"},
      {"2Na + Cl2 = NaCl", "未配平：Na 左边 2，右边 1；Cl 左边 2，右边 1",
       "not balanced: Na 2 on the left, 1 on the right; Cl 2 on the left, 1 on the right"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    const notation::Answer answer = BalanceNotation(c.equation, false);
    const TypedCheck check = CheckTypedCoefficients(answer);
    EXPECT_EQ(VerdictText(check, answer, Language::kChinese), c.zh);
    EXPECT_EQ(VerdictText(check, answer, Language::kEnglish), c.en);
  }
}

TEST(Verdict, ThermochemicalAnswerKeepsTheTypedAmountsAndItsEnthalpy) {
  // ΔH belongs to the amounts as typed: doubling them would double it.
  const notation::Answer kept =
      BalanceNotation("H2(g) + 1/2O2(g) = H2O(l)  ΔH = -285.8 kJ/mol", false);
  EXPECT_EQ(kept.result, "H2(g) + 1/2O2(g) = H2O(l)  ΔH = -285.8 kJ/mol");
  // Wrong typed amounts are corrected; the ΔH stays as typed.
  const notation::Answer corrected = BalanceNotation("CH4 + O2 = CO2 + H2O ΔH=-890.3kJ/mol", false);
  EXPECT_EQ(corrected.result, "CH4 + 2O2 = CO2 + 2H2O ΔH=-890.3kJ/mol");
}

}  // namespace
}  // namespace varnex::chemistry
