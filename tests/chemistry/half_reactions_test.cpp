// The half-reactions worked in 64-bit fractions against the same worked in
// arbitrary precision, and the net ionic species taken directly against
// those read back from the written net ionic equation.
#include "chemistry/half_reactions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chemistry/redox.h"
#include "notation/answer.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

std::string Terms(const std::vector<HalfTerm>& terms) {
  std::string out;
  for (const HalfTerm& t : terms) out += Decimal(t.coefficient) + " " + t.text + "; ";
  return out;
}

// Everything a plan holds, as text.
std::string Describe(const HalfPlan& plan) {
  std::string out = plan.molecular ? "molecular\n" : "ionic\n";
  for (const IonicSpecies& s : plan.ionic) out += Decimal(s.amount) + " " + s.text + "; ";
  out += "\n";
  for (const HalfWork& w : plan.halves) {
    out += std::string(w.oxidation ? "oxidation" : "reduction") + (w.base ? " in base" : "") +
           "\n  species " + Terms(w.species) + "\n  water " + Decimal(w.water) + ", hydrogen " +
           Decimal(w.hydrogen) + ", electrons " + Decimal(w.electrons) + "\n  terms " +
           Terms(w.terms) + "\n  multiplier " + Decimal(Numerator(w.multiplier)) + "/" +
           Decimal(Denominator(w.multiplier)) + "\n";
  }
  return out;
}

struct Planned {
  HalfPlan fast, exact;
};

Planned PlanBoth(const char* equation) {
  const notation::Answer a = notation::BalanceNotation(equation, false);
  EXPECT_EQ(a.code, 0) << equation;
  const RedoxAnalysis analysis = AnalyseTransfers(a.reading, a.coefficients);
  return {PlanHalfReactions(a.reading, a.coefficients, analysis),
          PlanHalfReactions(a.reading, a.coefficients, analysis, true)};
}

TEST(HalfReactions, SixtyFourBitsAgreeWithArbitraryPrecision) {
  struct Case {
    const char* equation;
    bool halves;
  };
  const Case cases[] = {
      {"MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O", true},
      {"MnO4^- + SO3^2- + H2O = MnO2 + SO4^2- + OH^-", true},
      {"Cl2 + OH^- = Cl^- + ClO3^- + H2O", true},  // both oxidised and reduced
      {"P4 + OH^- + H2O = PH3 + H2PO2^-", true},
      {"Cu + HNO3 = Cu(NO3)2 + NO + H2O", true},  // molecular: spectator nitrate
      {"KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O", true},
      {"FeSO4 + KMnO4 + H2SO4 = Fe2(SO4)3 + MnSO4 + K2SO4 + H2O", true},
      {"[Cr(N2H4CO)6]4[Cr(CN)6]3 + KMnO4 + H2SO4 = K2Cr2O7 + MnSO4 + CO2 + KNO3 + K2SO4 + H2O",
       true},
      {"S999999999^2- + MnO4^- + H^+ = SO4^2- + Mn^2+ + H2O", true},
      // No clean oxidation and reduction groups: no halves, either way.
      {"Fe3O4 + MnO4^- + H^+ = Fe^3+ + Mn^2+ + H2O", false},
      {"K4Fe(CN)6 + KMnO4 + H2SO4 = KHSO4 + Fe2(SO4)3 + MnSO4 + HNO3 + CO2 + H2O", false},
  };
  for (const Case& c : cases) {
    const Planned p = PlanBoth(c.equation);
    EXPECT_EQ(p.fast.halves.size(), c.halves ? 2u : 0u) << c.equation;
    EXPECT_EQ(Describe(p.fast), Describe(p.exact)) << c.equation;
  }
}

TEST(HalfReactions, PastSixtyFourBitsStayExact) {
  // 2e18 carbon atoms go from -1 to +4: the electrons of the oxidation, about
  // 1e19, pass 64 bits, so the fast path overflows and the plan is worked
  // again in arbitrary precision; in acid, in base and from the molecular
  // equation's net ionic form.
  struct Case {
    const char* equation;
    const char* oxidation;
    const char* reduction;
  };
  const Case cases[] = {
      {"((C2H2)999999999)999999999 + MnO4^- + H^+ = CO2 + Mn^2+ + H2O",
       "((C2H2)999999999)999999999 + 3999999992000000004H2O = 1999999996000000002CO2 + "
       "9999999980000000010H^+ + 9999999980000000010e^-",
       "MnO4^- + 8H^+ + 5e^- = Mn^2+ + 4H2O"},
      {"((C2H2)999999999)999999999 + MnO4^- + OH^- = CO3^2- + MnO4^2- + H2O",
       "((C2H2)999999999)999999999 + 13999999972000000014OH^- = 1999999996000000002CO3^2- + "
       "7999999984000000008H2O + 9999999980000000010e^-",
       "MnO4^- + e^- = MnO4^2-"},
      {"((C2H2)999999999)999999999 + KMnO4 + H2SO4 = CO2 + MnSO4 + K2SO4 + H2O",
       "((C2H2)999999999)999999999 + 3999999992000000004H2O = 1999999996000000002CO2 + "
       "9999999980000000010H^+ + 9999999980000000010e^-",
       "MnO4^- + 8H^+ + 5e^- = Mn^2+ + 4H2O"},
  };
  for (const Case& c : cases) {
    const Planned p = PlanBoth(c.equation);
    ASSERT_EQ(p.fast.halves.size(), 2u) << c.equation;
    EXPECT_EQ(HalfText(p.fast.halves[0].terms), c.oxidation);
    EXPECT_EQ(HalfText(p.fast.halves[1].terms), c.reduction);
    EXPECT_EQ(Describe(p.fast), Describe(p.exact)) << c.equation;
  }
}

TEST(HalfReactions, FormulasReadBackOrTakenAsAnalysedAgree) {
  // A formula beyond plain ASCII (subscripts) sends the net ionic equation
  // through its text; the same equation in ASCII takes its species directly.
  // The halves differ only in how the kept formulas are written.
  struct Case {
    const char* ascii;
    const char* subscripts;
  };
  const Case cases[] = {
      {"MnO2 + HCl = MnCl2 + Cl2 + H2O", "MnO₂ + HCl = MnCl₂ + Cl₂ + H₂O"},
      {"Cu + HNO3 = Cu(NO3)2 + NO + H2O", "Cu + HNO₃ = Cu(NO₃)₂ + NO + H₂O"},
      {"K2Cr2O7 + HCl = KCl + CrCl3 + Cl2 + H2O", "K₂Cr₂O₇ + HCl = KCl + CrCl₃ + Cl₂ + H₂O"},
  };
  auto ascii = [](std::string s) {
    for (const char* sub : {"₂", "₃", "₇"}) {
      const char digit = sub == std::string("₂") ? '2' : sub == std::string("₃") ? '3' : '7';
      for (size_t at = s.find(sub); at != std::string::npos; at = s.find(sub)) {
        s.replace(at, std::string(sub).size(), 1, digit);
      }
    }
    return s;
  };
  for (const Case& c : cases) {
    const HalfPlan direct = PlanBoth(c.ascii).fast;
    const HalfPlan read = PlanBoth(c.subscripts).fast;
    ASSERT_EQ(direct.halves.size(), 2u) << c.ascii;
    EXPECT_TRUE(direct.molecular);
    EXPECT_EQ(Describe(direct), ascii(Describe(read))) << c.subscripts;
  }
}

}  // namespace
}  // namespace varnex::chemistry
