// Lines as students and teachers type them, each with the answer it must get:
// the balanced text (the user's own characters, arrow and spacing, with the
// coefficients in front) or the code and English message of a refusal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "notation/answer.h"
#include "notation/json_answer.h"
#include "notation/texts.h"

namespace varnex::notation {
namespace {

struct Line {
  const char* text;
  int code;
  const char* answer;  // the result for code 0, else the start of the English message
};

void Check(const Line* begin, const Line* end) {
  for (const Line* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    const Answer a = BalanceNotation(c->text, false);
    const std::string message = Message(a, Language::kEnglish);
    EXPECT_EQ(a.code, c->code) << message;
    if (c->code == 0) {
      EXPECT_EQ(a.result, c->answer);
    } else {
      EXPECT_EQ(message.substr(0, std::string(c->answer).size()), c->answer);
    }
  }
}

// A sign that can only be a charge is a charge, also in text the window's
// grammar accepts with empty terms; the window's reading decides only where it
// is the same equation.
TEST(TextbookLines, CompactIons) {
  static const Line cases[] = {
      {"CaCO3+H+=Ca2++H2O+CO2", 0, "CaCO3+2H+=Ca2++H2O+CO2"},
      {"Zn+Cu2+=Zn2++Cu", 0, "Zn+Cu2+=Zn2++Cu"},
      {"Cu+Ag+=Cu2++Ag", 0, "Cu+2Ag+=Cu2++2Ag"},
      {"Mg+H+=Mg2++H2", 0, "Mg+2H+=Mg2++H2"},
      {"Fe2O3+H+=Fe3++H2O", 0, "Fe2O3+6H+=2Fe3++3H2O"},
      {"Ｆｅ＋Ｃｕ２＋＝Ｆｅ２＋＋Ｃｕ", 0, "Ｆｅ＋Ｃｕ２＋＝Ｆｅ２＋＋Ｃｕ"},
      {"Fe+Fe3+=Fe2+", 0, "Fe+2Fe3+=3Fe2+"},  // Fe3+ at the end of a side
      {"Cu2++OH-=Cu(OH)2↓", 0, "Cu2++2OH-=Cu(OH)2↓"},
      // The "+" before another "+" is a charge, so H2⁺ stands alone.
      {"H2++O2=H2O", 26, "A charge occurs on one side of the equation only"},
      // Of the window's grammar with no empty term: the same equation.
      {"H2+O2=H2O", 0, "2H2+O2=2H2O"},
      {"Cu2+Ag=Cu+Ag2", 0, "Cu2+2Ag=2Cu+Ag2"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(TextbookLines, ConditionsArrowsAndAnnotations) {
  static const Line cases[] = {
      {"C + O2 =点燃= CO2", 0, "C + O2 =点燃= CO2"},
      {"KMnO4 =△= K2MnO4 + MnO2 + O2↑", 0, "2KMnO4 =△= K2MnO4 + MnO2 + O2↑"},
      {"CaCO3 ==高温== CaO + CO2↑", 0, "CaCO3 ==高温== CaO + CO2↑"},
      {"H2O ==通电== H2↑ + O2↑", 0, "2H2O ==通电== 2H2↑ + O2↑"},
      {"NH3 + O2 =催化剂,△= NO + H2O", 0, "4NH3 + 5O2 =催化剂,△= 4NO + 6H2O"},
      {"H2O2 =MnO2= H2O + O2↑", 0, "2H2O2 =MnO2= 2H2O + O2↑"},
      {"H2O=通电=H2↑+O2↑", 0, "2H2O=通电=2H2↑+O2↑"},
      {"N2 + H2 ⇌高温高压,催化剂⇌ NH3", 0, "N2 + 3H2 ⇌高温高压,催化剂⇌ 2NH3"},
      {"Cu + O2 —△→ CuO", 0, "2Cu + O2 —△→ 2CuO"},
      {"N2 + H2 ⇌(高温高压,催化剂) NH3", 0, "N2 + 3H2 ⇌(高温高压,催化剂) 2NH3"},
      {"H2+O2===H2O", 0, "2H2+O2===2H2O"},
      {"H2 + O2 ==== H2O", 0, "2H2 + O2 ==== 2H2O"},
      {"H2 + O2 ═══ H2O", 0, "2H2 + O2 ═══ 2H2O"},
      {"KClO3 —— KCl + O2", 0, "2KClO3 —— 2KCl + 3O2"},
      {"H2+O2—→H2O", 0, "2H2+O2—→2H2O"},
      {"N2+H2⇋NH3", 0, "N2+3H2⇋2NH3"},
      {"N2 + H2 ⇄ NH3", 0, "N2 + 3H2 ⇄ 2NH3"},
      {"H2 + O2 ⇒ H2O", 0, "2H2 + O2 ⇒ 2H2O"},
      {"FeCl3 + H2O =△= Fe(OH)3(胶体) + HCl", 0, "FeCl3 + 3H2O =△= Fe(OH)3(胶体) + 3HCl"},
      {"NaCl(熔融) =通电= Na + Cl2↑", 0, "2NaCl(熔融) =通电= 2Na + Cl2↑"},
      {"Ca(OH)2 + CO2(少量) = CaCO3↓ + H2O", 0, "Ca(OH)2 + CO2(少量) = CaCO3↓ + H2O"},
      {"NaOH(过量) + CO2 = Na2CO3 + H2O", 0, "2NaOH(过量) + CO2 = Na2CO3 + H2O"},
      {"Cu + H2SO4(浓) = CuSO4 + SO2↑ + H2O", 0, "Cu + 2H2SO4(浓) = CuSO4 + SO2↑ + 2H2O"},
      {"Fe + HCl(足量) = FeCl2 + H2↑", 0, "Fe + 2HCl(足量) = FeCl2 + H2↑"},
      // Formula characters between two "=" written tight are a second arrow,
      // not a condition: A=B=C is no equation.
      {"H2=H2O=O2", 6,
       "Format error: more than one equals sign: a second \"=\" or arrow at column 7"},
      {"H2 = H2 -> H2", 6, "Format error: more than one equals sign"},
      {"H2 + O2 =点燃= H2O = H2", 6, "Format error: more than one equals sign"},
  };
  Check(std::begin(cases), std::end(cases));
}

// A subtracted electron term stands for electrons on the other side; the
// answer keeps the "-".
TEST(TextbookLines, ElectrodeEquations) {
  static const Line cases[] = {
      {"Zn - 2e- = Zn2+", 0, "Zn - 2e- = Zn2+"},
      {"Zn - e- = Zn2+", 0, "Zn - 2e- = Zn2+"},
      {"2Cl- - 2e- = Cl2↑", 0, "2Cl- - 2e- = Cl2↑"},
      {"Cl- - e- = Cl2↑", 0, "2Cl- - 2e- = Cl2↑"},
      {"CH4 - 8e- + 10OH- = CO32- + 7H2O", 0, "CH4 - 8e- + 10OH- = CO32- + 7H2O"},
      {"CH4 - e- + OH- = CO32- + H2O", 0, "CH4 - 8e- + 10OH- = CO32- + 7H2O"},
      {"Fe2+ - e- = Fe3+", 0, "Fe2+ - e- = Fe3+"},
      {"Zn-2e-=Zn2+", 0, "Zn-2e-=Zn2+"},
      {"H2 - 2e- + 2OH- = 2H2O", 0, "H2 - 2e- + 2OH- = 2H2O"},
      // The electrons on the wrong side: all the charge stands on the left.
      {"Cu2+ - 2e- = Cu", 26, "A charge occurs on one side of the equation only"},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(TextbookLines, ChargesAsDocumentsWriteThem) {
  static const Line cases[] = {
      {"Ag+ + Clˉ = AgCl↓", 0, "Ag+ + Clˉ = AgCl↓"},  // U+02C9
      {"Ba2+ + SO42ˉ = BaSO4↓", 0, "Ba2+ + SO42ˉ = BaSO4↓"},
      {"H+ + OH– = H2O", 0, "H+ + OH– = H2O"},  // en dash
      {"Fe3⁺ + Fe = Fe2+", 0, "2Fe3⁺ + Fe = 3Fe2+"},
      {"Fe³+ + Fe = Fe²+", 0, "2Fe³+ + Fe = 3Fe²+"},
      {"Fe(3+) + Cu = Fe(2+) + Cu(2+)", 0, "2Fe(3+) + Cu = 2Fe(2+) + Cu(2+)"},
      {"Ba(2+) + SO4(2-) = BaSO4", 0, "Ba(2+) + SO4(2-) = BaSO4"},
      {"Fe^{3+} + e^{-} = Fe^{2+}", 0, "Fe^{3+} + e^{-} = Fe^{2+}"},
      {"Cu{2+} + e{-} = Cu", 0, "Cu{2+} + 2e{-} = Cu"},
      {"Cr2O7 2- + Fe2+ + H+ = Cr3+ + Fe3+ + H2O", 0,
       "Cr2O7 2- + 6Fe2+ + 14H+ = 2Cr3+ + 6Fe3+ + 7H2O"},
      // A lone sign after a space may be a charge or a slip: said, not guessed.
      {"MnO4 - + H+ + Fe2+ = Mn2+ + Fe3+ + H2O", 27,
       "A charge is written wrongly: \"-\" at column 6 is neither a charge nor a \"+\""},
  };
  Check(std::begin(cases), std::end(cases));
}

TEST(TextbookLines, HydrateInsideBrackets) {
  static const Line cases[] = {
      {"(NH4)3(PO4.12MoO3) = NH3 + H3PO4 + MoO3", 0, "(NH4)3(PO4.12MoO3) = 3NH3 + H3PO4 + 12MoO3"},
      {"[Cu(H2O)4·2H2O]SO4 = CuSO4 + H2O", 0, "[Cu(H2O)4·2H2O]SO4 = CuSO4 + 6H2O"},
      {"(PO4.) = P", 4, "This is not a chemical equation"},
  };
  Check(std::begin(cases), std::end(cases));
}

// The answer keeps what was typed, also where the text reduces to the
// window's grammar, and a worksheet's line number.
TEST(TextbookLines, AnswersKeepWhatWasTyped) {
  static const Line cases[] = {
      {"H2+O2→H2O", 0, "2H2+O2→2H2O"},
      {"Ｈ２＋Ｏ２→Ｈ２Ｏ", 0, "2Ｈ２＋Ｏ２→2Ｈ２Ｏ"},
      {"Ｈ２＋Ｏ２＝Ｈ２Ｏ", 0, "2Ｈ２＋Ｏ２＝2Ｈ２Ｏ"},
      {"H₂+O₂=H₂O", 0, "2H₂+O₂=2H₂O"},
      {"H2  +  O2  ==  H2O", 0, "2H2  +  O2  ==  2H2O"},
      {"1. H2 + O2 = H2O", 0, "1. 2H2 + O2 = 2H2O"},
      {"(2) Fe + O2 = Fe3O4", 0, "(2) 3Fe + 2O2 = Fe3O4"},
      {"③ KClO3 = KCl + O2", 0, "③ 2KClO3 = 2KCl + 3O2"},
      {"4、H2O = H2 + O2", 0, "4、2H2O = 2H2 + O2"},
      {"１．H2+O2=H2O", 0, "１．2H2+O2=2H2O"},
      {"12. NaCl = Na + Cl2", 0, "12. 2NaCl = 2Na + Cl2"},
      // A coefficient is no line number.
      {"2 H2 + O2 = H2O", 0, "2 H2 + O2 = 2H2O"},
      {"1. ", 4, "This is not a chemical equation"},
  };
  Check(std::begin(cases), std::end(cases));
}

// The message and explanation name the real reason: the charge, two
// elements in different ratios, the element on one side, letter case.
TEST(TextbookLines, ExplanationsSayTheRealReason) {
  static const struct {
    const char* text;
    const char* message;
    const char* explanation;  // the first line
  } cases[] = {
      {"MnO4^- + H^+ = Mn^2+ + H2O", "This chemical equation is wrong and cannot be balanced",
       "The elements balance, but the charge cannot be made equal: electrons (e-) or the medium "
       "(H+, OH-, H2O) are missing."},
      {"H2O = H2O2", "This chemical equation is wrong and cannot be balanced",
       "H and O stand 2:1 on the left and 1:1 on the right, so no coefficients make both equal."},
      {"NaCl = Na + Cl + K",
       "An element occurs on one side of the equation but not on the other: K only on the right",
       "K occurs only on the right."},
      {"HCL + NaOH = NaCl + H2O", "Unknown element symbol: \"L\" at column 3",
       "Did you mean \"Cl\" for \"CL\"? The second letter of a symbol is small."},
      {"NaCL = Na + Cl2", "Unknown element symbol: \"L\" at column 4",
       "Did you mean \"Cl\" for \"CL\"? The second letter of a symbol is small."},
      {"NaCI + AgNO3 = AgCl + NaNO3", "An element occurs on one side",
       "Did you mean \"Cl\" (chlorine) for \"CI\"? A capital I is iodine."},
      {"Co + O2 = CO2",
       "An element occurs on one side of the equation but not on the other: Co only on the left, "
       "C only on the right",
       "\"Co\" is one element; for two elements write \"CO\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Answer a = BalanceNotation(c.text, false);
    const std::string message = Message(a, Language::kEnglish);
    EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message);
    const std::vector<std::string> lines = Explanation(a, Language::kEnglish);
    if (*c.explanation != 0) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(), c.explanation);
    }
    // Every line has its Chinese counterpart.
    EXPECT_EQ(Explanation(a, Language::kChinese).size(), lines.size());
  }
}

// What the web page and scripts get besides the text: the condition, the
// line number, annotations and subtracted terms.
TEST(TextbookLines, JsonCarriesTheNewParts) {
  const nlohmann::json c = nlohmann::json::parse(
      BalanceToJson("2. NH3 + O2 =催化剂,△= NO + H2O", Language::kEnglish, false));
  EXPECT_EQ(c["condition"], "催化剂,△");
  EXPECT_EQ(c["label"], "2.");
  EXPECT_EQ(c["display"], "4NH₃ + 5O₂ = 4NO + 6H₂O");

  const nlohmann::json e =
      nlohmann::json::parse(BalanceToJson("Zn - e- = Zn2+", Language::kEnglish, false));
  EXPECT_EQ(e["coefficients"], nlohmann::json::parse("[1,2,1]"));
  EXPECT_EQ(e["terms"][1]["subtracted"], true);
  EXPECT_FALSE(e["terms"][0].contains("subtracted"));
  EXPECT_EQ(e["display"], "Zn − 2e⁻ = Zn²⁺");

  const nlohmann::json a = nlohmann::json::parse(
      BalanceToJson("FeCl3 + H2O = Fe(OH)3(胶体) + HCl", Language::kEnglish, false));
  EXPECT_EQ(a["terms"][2]["annotation"], "(胶体)");
  EXPECT_EQ(a["terms"][2]["elements"], nlohmann::json::parse(R"({"Fe":1,"O":3,"H":3})"));
  EXPECT_EQ(a["display"], "FeCl₃ + 3H₂O = Fe(OH)₃(胶体) + 3HCl");
}

}  // namespace
}  // namespace varnex::notation
