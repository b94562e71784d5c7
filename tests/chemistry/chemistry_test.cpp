// Textbook chemistry, checked against what the textbooks print: oxidation
// states, electron transfer, half-reactions, completion in a medium, the
// balancing chemistry decides in a family, and formula masses.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "chemistry/completion.h"
#include "chemistry/formula_info.h"
#include "chemistry/oxidation.h"
#include "chemistry/redox.h"
#include "chemistry/report.h"
#include "chemistry/small_rational.h"
#include "notation/answer.h"
#include "notation/periodic_table.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

// "K +1, Mn +7, O -2": one entry per element and environment.
std::string States(const TermStates& states) {
  std::string out;
  for (const ElementState& s : states.entries) {
    if (!out.empty()) out += ", ";
    out += std::string(notation::ElementSymbol(s.element)) + " " + StateText(s.state);
  }
  return out;
}

std::string Symbols(const std::vector<int>& elements) {
  std::string out;
  for (int e : elements) out += std::string(out.empty() ? "" : " ") += notation::ElementSymbol(e);
  return out;
}

std::string Terms(const notation::Reading& r, const std::vector<int>& terms) {
  std::string out;
  for (int t : terms) {
    if (!out.empty()) out += " ";
    out += r.Formula(r.terms[size_t(t)]);
  }
  return out;
}

TEST(OxidationStates, TextbookFormulas) {
  struct Case {
    const char* formula;
    const char* states;
  };
  const Case cases[] = {
      // Elements, and ions of one element.
      {"O3", "O 0"},
      {"Fe^3+", "Fe +3"},
      {"O2^2-", "O -1"},
      {"N3^-", "N -1/3"},
      // The fixed rules, and the charge for the rest.
      {"KMnO4", "K +1, Mn +7, O -2"},
      {"K2MnO4", "K +1, Mn +6, O -2"},
      {"K2Cr2O7", "K +1, Cr +6, O -2"},
      {"K2FeO4", "K +1, Fe +6, O -2"},
      {"NaClO", "Na +1, Cl +1, O -2"},
      {"SO4^2-", "S +6, O -2"},
      {"Na2S2O3", "Na +1, S +2, O -2"},
      {"NH3", "N -3, H +1"},
      {"N2H4", "N -2, H +1"},
      // Peroxides, a superoxide, OF2.
      {"H2O2", "H +1, O -1"},
      {"Na2O2", "Na +1, O -1"},
      {"BaO2", "Ba +2, O -1"},
      {"KO2", "K +1, O -1/2"},
      {"OF2", "O +2, F -1"},
      // Metal hydrides.
      {"NaH", "Na +1, H -1"},
      {"CaH2", "Ca +2, H -1"},
      {"LiAlH4", "Li +1, Al +3, H -1"},
      {"NaBH4", "Na +1, B +3, H -1"},
      // Polyatomic ions and ligands, bracketed or not.
      {"CuSO4", "Cu +2, S +6, O -2"},
      {"Fe2(SO4)3", "Fe +3, S +6, O -2"},
      {"K4Fe(CN)6", "K +1, Fe +2, C +2, N -3"},
      {"K3[Fe(CN)6]", "K +1, Fe +3, C +2, N -3"},
      {"KSCN", "K +1, S -2, C +4, N -3"},
      {"Fe(SCN)3", "Fe +3, S -2, C +4, N -3"},
      {"HCN", "H +1, C +2, N -3"},
      {"NH4NO3", "N -3, H +1, N +5, O -2"},
      {"NH4NO2", "N -3, H +1, N +3, O -2"},
      {"NH4HCO3", "N -3, H +1, C +4, O -2"},
      {"Cu2(OH)2CO3", "Cu +2, O -2, H +1, C +4"},
      {"[Cu(NH3)4]SO4", "Cu +2, N -3, H +1, S +6, O -2"},
      {"[Ag(NH3)2]^+", "Ag +1, N -3, H +1"},
      {"Ni(CO)4", "Ni 0, C +2, O -2"},
      {"CuSO4·5H2O", "Cu +2, S +6, O -2, H +1"},
      {"(NH4)2Fe(SO4)2·6H2O", "N -3, H +1, Fe +2, S +6, O -2"},
      // Binary compounds: the non-metal at its lowest state, else the metal's.
      {"FeCl3", "Fe +3, Cl -1"},
      {"Cu2S", "Cu +1, S -2"},
      {"FeS2", "Fe +2, S -1"},
      {"Mg3N2", "Mg +2, N -3"},
      {"CaC2", "Ca +2, C -1"},
      {"SOCl2", "S +4, O -2, Cl -1"},
      {"CS2", "C +4, S -2"},
      // Averages.
      {"Fe3O4", "Fe +8/3, O -2"},
      {"Pb3O4", "Pb +8/3, O -2"},
      {"Na2S4O6", "Na +1, S +5/2, O -2"},
      {"HN3", "H +1, N -1/3"},
      // Organic compounds: the average over the carbons.
      {"C3H8", "C -8/3, H +1"},
      {"C2H5OH", "C -2, H +1, O -2"},
      {"CH3COOH", "C 0, H +1, O -2"},
      {"CH3COONa", "C 0, H +1, O -2, Na +1"},
      {"C6H12O6", "C 0, H +1, O -2"},
      {"H2C2O4", "H +1, C +3, O -2"},
      {"CH3CN", "C 0, H +1, N -3"},
      {"CO(NH2)2", "C +4, O -2, N -3, H +1"},
  };
  for (const Case& c : cases) {
    const FormulaInfo info = DescribeFormula(c.formula);
    ASSERT_EQ(info.error.code, 0) << c.formula;
    EXPECT_EQ(States(info.states), c.states) << c.formula;
    EXPECT_TRUE(info.states.decided) << c.formula;
    // The states sum to the charge.
    BigRational sum = 0;
    for (const ElementState& s : info.states.entries) sum += s.state * s.atoms;
    EXPECT_EQ(sum, info.charge) << c.formula;
  }
}

TEST(OxidationStates, TwoOpenMetalsAreSaidToBeUndecided) {
  // Chalcopyrite: Cu +2 Fe +2 in some books, Cu +1 Fe +3 in others.
  const FormulaInfo info = DescribeFormula("CuFeS2");
  EXPECT_FALSE(info.states.decided);
  EXPECT_EQ(States(info.states), "Cu +2, Fe +2, S -2");
}

TEST(OxidationStates, MixedOxideSplitsIntoWholeStates) {
  const TermStates s = DescribeFormula("Fe3O4").states;
  ASSERT_EQ(s.entries.front().split.size(), 2u);
  EXPECT_EQ(s.entries.front().split[0], (std::pair<BigRational, BigInt>{2, 1}));
  EXPECT_EQ(s.entries.front().split[1], (std::pair<BigRational, BigInt>{3, 2}));
}

struct RedoxCase {
  const char* equation;  // balanced as typed
  const char* electrons;
  const char* oxidised;
  const char* reduced;
  const char* oxidising;
  const char* reducing;
};

RedoxAnalysis Analyse(const notation::Answer& a) { return AnalyseRedox(a.reading, a.coefficients); }

TEST(Redox, ElectronsAgentsAndTheNoCrossingPairing) {
  const RedoxCase cases[] = {
      // Comproportionation: states meet without crossing.
      {"KClO3+6HCl=KCl+3Cl2+3H2O", "5", "Cl", "Cl", "KClO3", "HCl"},
      {"H2S+H2SO4=S+SO2+2H2O", "2", "S", "S", "H2SO4", "H2S"},
      {"5NH4NO3=2HNO3+4N2+9H2O", "15", "N", "N", "NH4NO3", "NH4NO3"},
      {"2H2S+SO2=3S+2H2O", "4", "S", "S", "SO2", "H2S"},
      // Disproportionation.
      {"Cl2+2NaOH=NaCl+NaClO+H2O", "1", "Cl", "Cl", "Cl2", "Cl2"},
      {"3Cl2+6KOH=5KCl+KClO3+3H2O", "5", "Cl", "Cl", "Cl2", "Cl2"},
      {"3NO2+H2O=2HNO3+NO", "2", "N", "N", "NO2", "NO2"},
      // A peroxide, a superoxide, a hydride.
      {"2Na2O2+2H2O=4NaOH+O2", "2", "O", "O", "Na2O2", "Na2O2"},
      {"2Na2O2+2CO2=2Na2CO3+O2", "2", "O", "O", "Na2O2", "Na2O2"},
      {"4KO2+2CO2=2K2CO3+3O2", "3", "O", "O", "KO2", "KO2"},
      {"NaH+H2O=NaOH+H2", "1", "H", "H", "H2O", "NaH"},
      // Two elements of one species change.
      {"4FeS2+11O2=2Fe2O3+8SO2", "44", "Fe S", "O", "O2", "FeS2"},
      // Ordinary ones, an organic one and an average state.
      {"3Cu+8HNO3=3Cu(NO3)2+2NO+4H2O", "6", "Cu", "N", "HNO3", "Cu"},
      {"MnO2+4HCl=MnCl2+Cl2+2H2O", "2", "Cl", "Mn", "MnO2", "HCl"},
      {"C3H8+5O2=3CO2+4H2O", "20", "C", "O", "O2", "C3H8"},
      {"3Fe+2O2=Fe3O4", "8", "Fe", "O", "O2", "Fe"},
      {"2KMnO4=K2MnO4+MnO2+O2", "4", "O", "Mn", "KMnO4", "KMnO4"},
  };
  for (const RedoxCase& c : cases) {
    const notation::Answer a = notation::BalanceNotation(c.equation, false);
    ASSERT_EQ(a.code, 0) << c.equation;
    ASSERT_EQ(a.result, c.equation) << "the table's equations are balanced";
    const RedoxAnalysis r = Analyse(a);
    EXPECT_TRUE(r.redox) << c.equation;
    EXPECT_TRUE(r.decided) << c.equation;
    EXPECT_EQ(r.lost, r.gained) << c.equation;
    EXPECT_EQ(StateText(r.electrons), std::string("+") + c.electrons) << c.equation;
    EXPECT_EQ(Symbols(r.oxidised), c.oxidised) << c.equation;
    EXPECT_EQ(Symbols(r.reduced), c.reduced) << c.equation;
    EXPECT_EQ(Terms(a.reading, r.oxidisingAgents), c.oxidising) << c.equation;
    EXPECT_EQ(Terms(a.reading, r.reducingAgents), c.reducing) << c.equation;
  }
}

TEST(Redox, NumbersBeyondSixtyFourBitsStayExact) {
  // 4e18 carbon atoms rise from -1 to +4: 2e19 electrons, past 64 bits.
  const notation::Answer a =
      notation::BalanceNotation("((C2H2)999999999)999999999 + O2 = CO2 + H2O", false);
  ASSERT_EQ(a.code, 0);
  const RedoxAnalysis r = Analyse(a);
  EXPECT_EQ(StateText(r.electrons), "+19999999960000000020");
  EXPECT_EQ(r.lost, r.gained);
  EXPECT_TRUE(r.decided);
}

TEST(Redox, StatesBeyondSixtyFourBitsStayExact) {
  // 2e18 + 3 iron atoms share 6e18 + 8 of charge: the average's working passes
  // 64 bits, so the states come from arbitrary precision.
  const char* formula = "((Fe2O3)1000000000)1000000000Fe3O4";
  const TermStates s = DescribeFormula(formula).states;
  EXPECT_EQ(States(s), "Fe +6000000000000000008/2000000000000000003, O -2");
  ASSERT_EQ(s.entries.front().split.size(), 2u);
  EXPECT_EQ(s.entries.front().split[0], (std::pair<BigRational, BigInt>{2, 1}));
  EXPECT_EQ(s.entries.front().split[1],
            (std::pair<BigRational, BigInt>{3, BigInt("2000000000000000002")}));
  // The answer reads from the text: it stays alive beside it.
  const std::string equation = std::string(formula) + " + CO = Fe + CO2";
  const notation::Answer a = notation::BalanceNotation(equation, false);
  ASSERT_EQ(a.code, 0);
  const RedoxAnalysis r = Analyse(a);
  EXPECT_EQ(StateText(r.electrons), "+6000000000000000008");
  EXPECT_EQ(r.lost, r.gained);
  EXPECT_EQ(Symbols(r.reduced), "Fe");
}

// One analysis reused line after line, as the front ends reuse theirs, ends
// each line as a fresh one would: nothing of the line before stays behind.
TEST(Redox, AnalysisReusedFromLineToLineMatchesAFreshOne) {
  const char* lines[] = {
      "2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O",           // halves and a net ionic equation
      "NaOH+HCl=NaCl+H2O",                            // not redox
      "3Cl2+6OH^-=5Cl^-+ClO3^-+3H2O",                 // halves, already ionic
      "((C2H2)999999999)999999999 + O2 = CO2 + H2O",  // past 64 bits
      "3Cu+8HNO3=3Cu(NO3)2+2NO+4H2O",
      "CaCO3=CaO+CO2",
  };
  RedoxAnalysis reused;
  for (const char* line : lines) {
    const notation::Answer a = notation::BalanceNotation(line, false);
    ASSERT_EQ(a.code, 0) << line;
    AnalyseRedox(a.reading, a.coefficients, &reused);
    const RedoxAnalysis fresh = Analyse(a);
    EXPECT_EQ(reused.redox, fresh.redox) << line;
    EXPECT_EQ(reused.decided, fresh.decided) << line;
    EXPECT_EQ(reused.electrons, fresh.electrons) << line;
    EXPECT_EQ(reused.lost, fresh.lost) << line;
    EXPECT_EQ(reused.gained, fresh.gained) << line;
    EXPECT_EQ(reused.oxidised, fresh.oxidised) << line;
    EXPECT_EQ(reused.reduced, fresh.reduced) << line;
    EXPECT_EQ(reused.oxidisingAgents, fresh.oxidisingAgents) << line;
    EXPECT_EQ(reused.reducingAgents, fresh.reducingAgents) << line;
    EXPECT_EQ(reused.oxidationProducts, fresh.oxidationProducts) << line;
    EXPECT_EQ(reused.reductionProducts, fresh.reductionProducts) << line;
    ASSERT_EQ(reused.transfers.size(), fresh.transfers.size()) << line;
    for (size_t i = 0; i < fresh.transfers.size(); ++i) {
      const Transfer &x = reused.transfers[i], &y = fresh.transfers[i];
      EXPECT_TRUE(x.element == y.element && x.from == y.from && x.to == y.to && x.atoms == y.atoms)
          << line;
    }
    ASSERT_EQ(reused.halves.size(), fresh.halves.size()) << line;
    for (size_t i = 0; i < fresh.halves.size(); ++i) {
      EXPECT_EQ(reused.halves[i].text, fresh.halves[i].text) << line;
      EXPECT_EQ(reused.halves[i].multiplier, fresh.halves[i].multiplier) << line;
      EXPECT_EQ(reused.halves[i].electrons, fresh.halves[i].electrons) << line;
      EXPECT_EQ(reused.halves[i].oxidation, fresh.halves[i].oxidation) << line;
    }
    EXPECT_EQ(reused.ionic, fresh.ionic) << line;
    ASSERT_EQ(reused.states.size(), fresh.states.size()) << line;
    for (size_t i = 0; i < fresh.states.size(); ++i) {
      EXPECT_EQ(States(reused.states[i]), States(fresh.states[i])) << line;
    }
  }
}

// The states an analysis holds stay with it when the per-thread memo of
// states empties for new formulas.
// The JSON object and explanation of each line, written one after another
// on one thread (its working storage and spare lines reused), are those of
// the line alone on a fresh thread.
TEST(Redox, AnswersWrittenOneAfterAnotherMatchFreshOnes) {
  struct Line {
    const char* equation;
    Medium medium;
  };
  const Line lines[] = {
      {"2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O", Medium::kNone},  // many lines, halves
      {"CaCO3=CaO+CO2", Medium::kNone},                       // one short line
      {"MnO4^- + Fe^2+ = Mn^2+ + Fe^3+", Medium::kAcid},      // completed
      {"MnO4^- + Fe^2+ = Mn^2+ + Fe^3+", Medium::kNone},      // balances only in a medium
      {"Cu + NO3^- = Cu^2+", Medium::kAcid},                  // cannot be completed
      {"H2S+H2SO4=S+SO2+H2O", Medium::kNone},                 // a family
      {"Fe3O4+CO=Fe+CO2", Medium::kNone},
  };
  for (const notation::Language language :
       {notation::Language::kChinese, notation::Language::kEnglish}) {
    for (const Line& line : lines) {
      const Completion done = AnswerEquation(line.equation, false, line.medium);
      const std::string json = EquationJson(done, language);
      const std::vector<std::string> explanation = EquationExplanation(done, language);
      std::string freshJson;
      std::vector<std::string> freshExplanation;
      std::thread([&] {
        freshJson = EquationJson(done, language);
        freshExplanation = EquationExplanation(done, language);
      }).join();
      EXPECT_EQ(json, freshJson) << line.equation;
      EXPECT_EQ(explanation, freshExplanation) << line.equation;
    }
  }
}

TEST(Redox, AnalysisKeepsItsStatesWhenTheMemoEmpties) {
  const notation::Answer a = notation::BalanceNotation("2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O", false);
  ASSERT_EQ(a.code, 0);
  const RedoxAnalysis r = Analyse(a);
  std::vector<std::string> before;
  for (size_t i = 0; i < r.states.size(); ++i) before.push_back(States(r.states[i]));
  // More new formulas than the memo holds: the alkanes CnH2n+2.
  for (int n = 1; n <= 1500; ++n) {
    std::string alkane = "C";
    alkane += std::to_string(n);
    alkane += 'H';
    alkane += std::to_string(2 * n + 2);
    DescribeFormula(alkane);
  }
  for (size_t i = 0; i < r.states.size(); ++i) EXPECT_EQ(States(r.states[i]), before[i]);
  EXPECT_EQ(before[0], "K +1, Mn +7, O -2");
}

TEST(SmallRational, MachineWordsReadExactlyOrNotAtAll) {
  // At and around the edges of 64 bits: a value fits only when it is exact.
  const BigInt two64 = BigInt(1) << 64;
  const BigInt cases[] = {
      0,         1,     -1,     INT64_MAX,    -BigInt(INT64_MAX), INT64_MIN, INT64_MAX + BigInt(1),
      two64 - 1, two64, -two64, two64 * 3 + 5};
  for (const BigInt& v : cases) {
    int64_t n = 0;
    const bool fits = v <= INT64_MAX && v >= -BigInt(INT64_MAX);
    EXPECT_EQ(ToInt64(v, &n), fits) << v;
    if (fits) {
      EXPECT_EQ(BigInt(n), v);
    }
    for (const BigInt& d : {BigInt(1), BigInt(3), BigInt(two64 + 1)}) {
      const BigRational q(v, d);
      SmallRational small;
      const bool smallFits = ToSmall(q, &small);
      EXPECT_EQ(smallFits, ToInt64(Numerator(q), &n) && ToInt64(Denominator(q), &n)) << q;
      if (smallFits) {
        EXPECT_EQ(ToBig(small), q);
      }
      for (const BigRational& other : {BigRational(0), BigRational(-7, 3), BigRational(two64, 3)}) {
        EXPECT_EQ(Less(q, other), q < other) << q << " " << other;
        EXPECT_EQ(Less(other, q), other < q) << q << " " << other;
        EXPECT_EQ(Equal(q, other), q == other) << q << " " << other;
      }
    }
  }
}

TEST(Redox, NotRedox) {
  for (const char* equation : {"NaOH+HCl=NaCl+H2O", "CaCO3=CaO+CO2", "Fe3O4+8HCl=FeCl2+2FeCl3+4H2O",
                               "Pb3O4+8HCl=3PbCl2+Cl2+4H2O"}) {
    const notation::Answer a = notation::BalanceNotation(equation, false);
    ASSERT_EQ(a.code, 0) << equation;
    const RedoxAnalysis r = Analyse(a);
    // Red lead is 2PbO·PbO2: its Pb(IV) oxidises chloride.
    const bool redLead = std::string(equation).starts_with("Pb3O4");
    EXPECT_EQ(r.redox, redLead) << equation;
    if (redLead) {
      EXPECT_EQ(StateText(r.electrons), "+2");
    }
  }
}

TEST(Redox, HalfReactionsBalanceAndAddUp) {
  struct Case {
    const char* equation;
    const char* oxidation;
    const char* reduction;
    const char* oxMultiplier;
    const char* redMultiplier;
    const char* ionic;  // the net ionic equation they add up to, for a molecular one
  };
  const Case cases[] = {
      {"MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O", "Fe^2+ = Fe^3+ + e^-",
       "MnO4^- + 8H^+ + 5e^- = Mn^2+ + 4H2O", "5", "1", ""},
      {"Cr2O7^2- + 6I^- + 14H^+ = 2Cr^3+ + 3I2 + 7H2O", "2I^- = I2 + 2e^-",
       "Cr2O7^2- + 14H^+ + 6e^- = 2Cr^3+ + 7H2O", "3", "1", ""},
      {"2MnO4^- + 3SO3^2- + H2O = 2MnO2 + 3SO4^2- + 2OH^-", "SO3^2- + 2OH^- = SO4^2- + H2O + 2e^-",
       "MnO4^- + 2H2O + 3e^- = MnO2 + 4OH^-", "3", "2", ""},
      {"Cu + 2Fe^3+ = Cu^2+ + 2Fe^2+", "Cu = Cu^2+ + 2e^-", "Fe^3+ + e^- = Fe^2+", "1", "2", ""},
      // Disproportionation: chlorine goes into both halves, 1 part in 6 oxidised.
      {"3Cl2 + 6OH^- = 5Cl^- + ClO3^- + 3H2O", "Cl2 + 12OH^- = 2ClO3^- + 6H2O + 10e^-",
       "Cl2 + 2e^- = 2Cl^-", "1/2", "5/2", ""},
      {"2H2O2 = 2H2O + O2", "H2O2 = O2 + 2H^+ + 2e^-", "H2O2 + 2H^+ + 2e^- = 2H2O", "1", "1", ""},
      // Comproportionation: the chlorine made comes from both.
      {"ClO3^- + 5Cl^- + 6H^+ = 3Cl2 + 3H2O", "2Cl^- = Cl2 + 2e^-",
       "2ClO3^- + 12H^+ + 10e^- = Cl2 + 6H2O", "5/2", "1/2", ""},
      // Molecular equations: the net ionic half-reactions, spectators cancelled.
      {"Zn + CuSO4 = ZnSO4 + Cu", "Zn = Zn^2+ + 2e^-", "Cu^2+ + 2e^- = Cu", "1", "1",
       "Zn + Cu^2+ = Zn^2+ + Cu"},
      {"Cl2 + 2KI = 2KCl + I2", "2I^- = I2 + 2e^-", "Cl2 + 2e^- = 2Cl^-", "1", "1",
       "Cl2 + 2I^- = 2Cl^- + I2"},
      {"2KMnO4 + 16HCl = 2KCl + 2MnCl2 + 5Cl2 + 8H2O", "2Cl^- = Cl2 + 2e^-",
       "MnO4^- + 8H^+ + 5e^- = Mn^2+ + 4H2O", "5", "2",
       "2MnO4^- + 16H^+ + 10Cl^- = 2Mn^2+ + 5Cl2 + 8H2O"},
      {"3Cu + 8HNO3 = 3Cu(NO3)2 + 2NO + 4H2O", "Cu = Cu^2+ + 2e^-",
       "NO3^- + 4H^+ + 3e^- = NO + 2H2O", "3", "2", "3Cu + 8H^+ + 2NO3^- = 3Cu^2+ + 2NO + 4H2O"},
      {"3Cl2 + 6NaOH = 5NaCl + NaClO3 + 3H2O", "Cl2 + 12OH^- = 2ClO3^- + 6H2O + 10e^-",
       "Cl2 + 2e^- = 2Cl^-", "1/2", "5/2", "3Cl2 + 6OH^- = 5Cl^- + ClO3^- + 3H2O"},
      {"2NaCl + 2H2O = 2NaOH + H2 + Cl2", "2Cl^- = Cl2 + 2e^-", "2H2O + 2e^- = H2 + 2OH^-", "1",
       "1", "2Cl^- + 2H2O = 2OH^- + H2 + Cl2"},
      {"3NO2 + H2O = 2HNO3 + NO", "NO2 + H2O = NO3^- + 2H^+ + e^-", "NO2 + 2H^+ + 2e^- = NO + H2O",
       "2", "1", "3NO2 + H2O = 2H^+ + 2NO3^- + NO"},
      {"2KMnO4 + 10FeSO4 + 8H2SO4 = K2SO4 + 2MnSO4 + 5Fe2(SO4)3 + 8H2O", "Fe^2+ = Fe^3+ + e^-",
       "MnO4^- + 8H^+ + 5e^- = Mn^2+ + 4H2O", "10", "2",
       "2MnO4^- + 10Fe^2+ + 16H^+ = 2Mn^2+ + 10Fe^3+ + 8H2O"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equation);
    const notation::Answer a = notation::BalanceNotation(c.equation, false);
    ASSERT_EQ(a.code, 0);
    const RedoxAnalysis r = Analyse(a);
    ASSERT_EQ(r.halves.size(), 2u);
    EXPECT_EQ(r.halves[0].text, c.oxidation);
    EXPECT_EQ(r.halves[1].text, c.reduction);
    EXPECT_EQ(r.halves[0].multiplier, BigRational(c.oxMultiplier));
    EXPECT_EQ(r.halves[1].multiplier, BigRational(c.redMultiplier));
    EXPECT_EQ(r.ionic, c.ionic);
    // Electrons given by one half are taken by the other.
    EXPECT_EQ(r.halves[0].electrons * r.halves[0].multiplier,
              r.halves[1].electrons * r.halves[1].multiplier);
  }
  // No clean groups: concentrated sulfuric acid is partly reduced and partly
  // kept as sulfate; roasting pyrite makes Fe2O3 of both groups; in
  // decomposing permanganate one ion both gains (Mn) and loses (O).
  for (const char* equation :
       {"Cu + 2H2SO4(浓) = CuSO4 + SO2 + 2H2O", "4FeS2 + 11O2 = 2Fe2O3 + 8SO2",
        "2KMnO4 = K2MnO4 + MnO2 + O2", "2KClO3 = 2KCl + 3O2"}) {
    SCOPED_TRACE(equation);
    const notation::Answer a = notation::BalanceNotation(equation, false);
    ASSERT_EQ(a.code, 0);
    const RedoxAnalysis r = Analyse(a);
    EXPECT_TRUE(r.redox);
    EXPECT_TRUE(r.halves.empty());
  }
}

TEST(Completion, AddsWhatTheMediumProvides) {
  struct Case {
    Medium medium;
    const char* skeleton;
    const char* completed;
  };
  const Case cases[] = {
      {Medium::kAcid, "MnO4^- + Fe^2+ = Mn^2+ + Fe^3+",
       "MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O"},
      {Medium::kAcid, "SO2 + MnO4^- = SO4^2- + Mn^2+",
       "5SO2 + 2MnO4^- + 2H2O = 5SO4^2- + 2Mn^2+ + 4H^+"},
      {Medium::kAcid, "Cr2O7^2- + I^- = Cr^3+ + I2",
       "Cr2O7^2- + 6I^- + 14H^+ = 2Cr^3+ + 3I2 + 7H2O"},
      // Nothing needed: nothing added.
      {Medium::kAcid, "Fe^3+ + Cu = Fe^2+ + Cu^2+", "2Fe^3+ + Cu = 2Fe^2+ + Cu^2+"},
      // H^+ already typed is not added again.
      {Medium::kAcid, "MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+",
       "MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O"},
      {Medium::kBase, "MnO4^- + SO3^2- = MnO2 + SO4^2-",
       "2MnO4^- + 3SO3^2- + H2O = 2MnO2 + 3SO4^2- + 2OH^-"},
      {Medium::kBase, "CrO2^- + ClO^- = CrO4^2- + Cl^-",
       "2CrO2^- + 3ClO^- + 2OH^- = 2CrO4^2- + 3Cl^- + H2O"},
      {Medium::kBase, "Cl2 = Cl^- + ClO3^-", "3Cl2 + 6OH^- = 5Cl^- + ClO3^- + 3H2O"},
      {Medium::kNeutral, "MnO4^- + SO3^2- = MnO2 + SO4^2-",
       "2MnO4^- + 3SO3^2- + H2O = 2MnO2 + 3SO4^2- + 2OH^-"},
      // Peroxide oxygen makes the O2; oxygen at -2 stays.
      {Medium::kNeutral, "MnO4^- + H2O2 = MnO2 + O2",
       "2MnO4^- + 3H2O2 = 2MnO2 + 3O2 + 2OH^- + 2H2O"},
      {Medium::kAcid, "MnO4^- + H2O2 = Mn^2+ + O2", "2MnO4^- + 5H2O2 + 6H^+ = 2Mn^2+ + 5O2 + 8H2O"},
  };
  for (const Case& c : cases) {
    const Completion done = Complete(c.skeleton, c.medium);
    ASSERT_TRUE(done.completed) << c.skeleton;
    EXPECT_EQ(done.answer.result, c.completed) << c.skeleton;
    // The added terms are the medium's species, each once.
    const notation::Reading& r = done.answer.reading;
    ASSERT_EQ(done.added.size(), r.terms.size());
    std::vector<std::string> added;
    for (size_t i = 0; i < r.terms.size(); ++i) {
      if (done.added[i]) added.emplace_back(r.Formula(r.terms[i]));
    }
    for (size_t i = 0; i < added.size(); ++i) {
      EXPECT_TRUE(added[i] == "H" || added[i] == "OH" || added[i] == "H2O") << c.skeleton;
      for (size_t j = 0; j < i; ++j) EXPECT_NE(added[i], added[j]) << c.skeleton;
    }
  }
}

TEST(Completion, MissingProductStaysOff) {
  // Copper and nitrate in acid give NO too; without it nitrogen stays off.
  const Completion c = Complete("Cu + NO3^- = Cu^2+", Medium::kAcid);
  EXPECT_FALSE(c.completed);
  EXPECT_NE(c.answer.code, 0);
  bool nitrogen = false;
  for (int row : c.answer.oneSideRows) {
    nitrogen = nitrogen || c.answer.rows[size_t(row)] == notation::ElementIndex("N");
  }
  EXPECT_TRUE(nitrogen);
}

TEST(Family, ChemistryDecidesTheMember) {
  struct Case {
    const char* equation;
    const char* textbook;
  };
  const Case cases[] = {
      {"KMnO4 + H2O2 + H2SO4 = K2SO4 + MnSO4 + O2 + H2O",
       "2KMnO4 + 5H2O2 + 3H2SO4 = K2SO4 + 2MnSO4 + 5O2 + 8H2O"},
      {"KMnO4+H2O2+H2SO4=K2SO4+MnSO4+O2+H2O", "2KMnO4+5H2O2+3H2SO4=K2SO4+2MnSO4+5O2+8H2O"},
      {"MnO4^- + H2O2 + H^+ = Mn^2+ + O2 + H2O", "2MnO4^- + 5H2O2 + 6H^+ = 2Mn^2+ + 5O2 + 8H2O"},
      {"K2Cr2O7+H2O2+H2SO4=K2SO4+Cr2(SO4)3+O2+H2O",
       "K2Cr2O7+3H2O2+4H2SO4=K2SO4+Cr2(SO4)3+3O2+7H2O"},
      {"KMnO4+H2O2=MnO2+KOH+O2+H2O", "2KMnO4+3H2O2=2MnO2+2KOH+3O2+2H2O"},
      // The same with numbers beyond 64 bits: worked again in numbers of any size.
      {"(KMnO4)999999937+(H2O2)999999929=MnO2+KOH+O2+H2O",
       "1999999858(KMnO4)999999937+2999999811(H2O2)999999929=1999999732000008946MnO2+"
       "1999999732000008946KOH+2999999598000013419O2+1999999732000008946H2O"},
  };
  for (const Case& c : cases) {
    notation::Answer a = notation::BalanceNotation(c.equation, false);
    ASSERT_EQ(a.code, 0) << c.equation;
    ASSERT_GT(a.dimension, 1) << c.equation;
    std::vector<BigInt> determined = a.coefficients;
    ASSERT_TRUE(DeterminedBalancing(a.reading, &determined)) << c.equation;
    EXPECT_EQ(RebuildEquation(a.reading, determined), c.textbook);
    const std::vector<BigInt> smallest = a.coefficients;
    // Where the smallest sum is another member, it is replaced and still told.
    EXPECT_EQ(ApplyDeterminedBalancing(&a), smallest != determined) << c.equation;
    EXPECT_EQ(a.result, c.textbook);
    if (smallest != determined) {
      EXPECT_EQ(a.smallestCoefficients, smallest);
      EXPECT_FALSE(a.smallest);
    }
  }
  // Strict answers keep the first balanced candidate.
  notation::Answer strict = notation::BalanceNotation(cases[1].equation, true);
  EXPECT_FALSE(ApplyDeterminedBalancing(&strict));
}

TEST(Family, UndeterminedFamiliesKeepTheSmallestSum) {
  // The ratio of NO to NO2, or of ClO^- to ClO3^-, is the chemist's choice.
  for (const char* equation :
       {"Cu+HNO3=Cu(NO3)2+NO+NO2+H2O", "Cl2+NaOH=NaCl+NaClO+NaClO3+H2O", "C+O2+H2=CO2+H2O"}) {
    notation::Answer a = notation::BalanceNotation(equation, false);
    ASSERT_EQ(a.code, 0) << equation;
    ASSERT_GT(a.dimension, 1) << equation;
    const std::string smallest = a.result;
    EXPECT_FALSE(ApplyDeterminedBalancing(&a)) << equation;
    EXPECT_EQ(a.result, smallest);
  }
}

TEST(FormulaInfo, MassesTextbookAndIupac) {
  struct Case {
    const char* formula;
    const char* relative;  // textbook rounded masses
    const char* molar;     // IUPAC standard atomic weights
  };
  const Case cases[] = {
      {"H2O", "18", "18.015"},     {"NaCl", "58.5", "58.44"},
      {"KMnO4", "158", "158.032"}, {"CuSO4·5H2O", "250", "249.677"},
      {"Ca(OH)2", "74", "74.092"}, {"Fe2(SO4)3", "400", "399.858"},
      {"BaSO4", "233", "233.386"}, {"AgNO3", "170", "169.874"},
      {"SO4^2-", "96", "96.056"},
  };
  for (const Case& c : cases) {
    const FormulaInfo info = DescribeFormula(c.formula);
    ASSERT_EQ(info.error.code, 0) << c.formula;
    ASSERT_TRUE(info.relativeMass.has_value()) << c.formula;
    EXPECT_EQ(MassText(*info.relativeMass), c.relative) << c.formula;
    EXPECT_EQ(MassText(info.molarMass), c.molar) << c.formula;
  }
  // Technetium has no textbook mass: only the IUPAC-table value.
  EXPECT_FALSE(DescribeFormula("TcO4^-").relativeMass.has_value());
  EXPECT_NE(DescribeFormula("H2O=H2").error.code, 0);
  EXPECT_NE(DescribeFormula("Xx2").error.code, 0);
}

}  // namespace
}  // namespace varnex::chemistry
