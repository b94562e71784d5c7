#include "notation/json_answer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "solver/decimal.h"
#include "solver/exact_number.h"

namespace varnex::notation {
namespace {

nlohmann::json Parse(const std::string& line) {
  EXPECT_EQ(line.find('\n'), std::string::npos);
  return nlohmann::json::parse(line);
}

TEST(NotationJson, BalancedIonEquation) {
  const nlohmann::json j =
      Parse(BalanceToJson("Fe^3+(aq) + 2e- = Fe(s)", Language::kEnglish, false));
  EXPECT_EQ(j["code"], 0);
  EXPECT_EQ(j["result"], "Fe^3+(aq) + 3e- = Fe(s)");
  EXPECT_EQ(j["coefficients"], nlohmann::json::parse("[1,3,1]"));
  EXPECT_EQ(j["smallest"], true);
  EXPECT_EQ(j["typed_balanced"], false);
  EXPECT_EQ(j["display"], "Fe³⁺(aq) + 3e⁻ = Fe(s)");
  EXPECT_EQ(j["explanation"], "The typed coefficients do not balance: charge: +1 left, 0 right.");
  ASSERT_EQ(j["terms"].size(), 3u);
  EXPECT_EQ(j["terms"][0], nlohmann::json::parse(
                               R"j({"text":"Fe^3+(aq)","read_as":"Fe³⁺(aq)","elements":{"Fe":1},)j"
                               R"j("charge":3,"state":"aq","side":"left"})j"));
  EXPECT_EQ(j["terms"][1]["typed_coefficient"], 2);
  EXPECT_EQ(j["terms"][1]["electron"], true);
  EXPECT_EQ(j["terms"][2]["side"], "right");
  EXPECT_FALSE(j.contains("family"));
  EXPECT_FALSE(j.contains("message"));
}

// The engine's answer in lowest terms reaches the default reading and the
// strict one alike, and only then is it called the smallest.
TEST(NotationJson, LowestTermsInEveryReading) {
  const struct {
    const char* input;
    const char* coefficients;
  } cases[] = {
      {"NH3+O2=N2+H2O", "[4,3,2,6]"},
      {"NH3+CuO=Cu+N2+H2O", "[2,3,3,1,3]"},
      {"XeF2+H2O=Xe+O2+HF", "[2,2,2,1,4]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    for (bool strict : {false, true}) {
      const nlohmann::json j = Parse(BalanceToJson(c.input, Language::kEnglish, strict));
      EXPECT_EQ(j["code"], 0);
      EXPECT_EQ(j["coefficients"], nlohmann::json::parse(c.coefficients));
      if (!strict) {
        EXPECT_EQ(j["smallest"], true);
      }
    }
  }
}

TEST(NotationJson, ElementsInOrderOfFirstAppearance) {
  const std::string line = BalanceToJson("CuSO4·5H2O = CuSO4 + H2O", Language::kEnglish, false);
  EXPECT_NE(line.find(R"("elements":{"Cu":1,"S":1,"O":9,"H":10})"), std::string::npos) << line;
}

TEST(NotationJson, FamilyAndErrors) {
  const nlohmann::json family = Parse(BalanceToJson("H2+O2=H2O+H2O2", Language::kChinese, false));
  EXPECT_EQ(family["family"], nlohmann::json::parse("[[2,1,2,0],[1,1,0,1]]"));
  EXPECT_EQ(family["explanation"].get<std::string>().find("此方程式有2组独立的配平"), 0u);

  const nlohmann::json error = Parse(BalanceToJson("Ca(OH2 = CaO", Language::kEnglish, false));
  EXPECT_EQ(error["code"], 7);
  EXPECT_EQ(error["column"], 3);
  EXPECT_FALSE(error.contains("terms"));

  const nlohmann::json none = Parse(BalanceToJson("H2O = H2O2", Language::kEnglish, false));
  EXPECT_EQ(none["code"], 10);
  EXPECT_TRUE(none.contains("explanation"));
  EXPECT_TRUE(none.contains("terms"));
}

// Coefficients beyond 64 bits are JSON numbers written in full.
TEST(NotationJson, CoefficientsOfAnySize) {
  const std::string line =
      BalanceToJson("CH2O = C999999937 + H999999929 + O999999893", Language::kEnglish, false);
  const BigInt a = BigInt(999999937) * 999999929 * 999999893;
  const std::string expected = "\"coefficients\":[" + Decimal(a) + "," + Decimal(a / 999999937) +
                               "," + Decimal(2 * a / 999999929) + "," + Decimal(a / 999999893) +
                               "]";
  EXPECT_NE(line.find(expected), std::string::npos) << line;
  EXPECT_NO_THROW(Parse(line));
}

TEST(NotationJson, StrictKeepsTheEnginesFields) {
  const nlohmann::json j = Parse(BalanceToJson("H2 + O2 = H2O", Language::kEnglish, true));
  EXPECT_EQ(j["code"], 2);
  EXPECT_EQ(j["message"], "The equation contains illegal characters");
  EXPECT_FALSE(j.contains("column"));
  const nlohmann::json ok = Parse(BalanceToJson("H2+O2=H2O", Language::kEnglish, true));
  EXPECT_EQ(ok["result"], "2H2+O2=2H2O");
  EXPECT_EQ(ok["coefficients"], nlohmann::json::parse("[2,1,2]"));
}

TEST(NotationJson, AnyBytesGiveValidJson) {
  for (const std::string& text :
       {std::string("\xff\xfe=H2"), std::string("H2\0O=H2", 7), std::string("\"\\\n\t=H")}) {
    for (bool strict : {false, true}) {
      SCOPED_TRACE(text);
      EXPECT_NO_THROW(Parse(BalanceToJson(text, Language::kEnglish, strict)));
    }
  }
}

// An answer and its texts filled again line after line, as the command line
// fills them, end each line as fresh ones would: the lines alternate between
// answers with many fields (families, typed coefficients, errors with a
// column, charges, conditions, large numbers) and answers with few, so
// anything a line leaves behind shows in the next.
TEST(NotationJson, AnswerAndTextsReusedMatchFreshOnes) {
  const std::vector<std::string> lines = {
      "① 2H2 + 2O2 =点燃= 2H2O2(l) + H2O ΔH = -10 kJ/mol",
      "H2+O2=H2O",
      "Fe3+ + Cl- = FeCl3",
      "Ca(OH2 = CaO",
      "CH2O = C999999937 + H999999929 + O999999893",
      "",
      "MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O",
      "H2O = H2O2",
      "Fe+O2=FeO+Fe2O3+Fe3O4",
      "H2+O2=H2O+N2",
      "3Cu + 8HNO3(稀) = 3Cu(NO3)2 + 2NO↑ + 4H2O",
      "Zn - 2e- = Zn2+",
      "H2 + O2 = H2O",
      "\xff=H2",
  };
  Answer answer;
  AnswerText text;
  for (const Language language : {Language::kChinese, Language::kEnglish}) {
    for (const bool strict : {false, true}) {
      for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        BalanceNotation(line, strict, &answer);
        Describe(answer, language, &text);
        std::string reused;
        AppendAnswerJson(answer, text, &reused);
        EXPECT_EQ(reused, AnswerToJson(BalanceNotation(line, strict), language));
        EXPECT_EQ(text.explanation, Explanation(BalanceNotation(line, strict), language));
      }
    }
  }
}

// The JSON object lays out the texts Describe worked out, field by field:
// the message and its column, the explanation, the display text, the
// coefficients, the family and each term as read.
TEST(NotationJson, LaysOutTheDescribedTexts) {
  static const struct {
    const char* text;
    bool strict;
  } cases[] = {
      {"Fe^3+ + e- = Fe^2+", false},
      {"H2+O2=H2O+H2O2", false},
      {"Ca(OH2 = CaO", false},
      {"2H2 + 2O2 -> 2H2O", false},
      {"H2O = H2O2", false},
      {"C300H602+O2=CO2+H2O", true},
      {"h2o", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (Language language : {Language::kChinese, Language::kEnglish}) {
      const Answer a = BalanceNotation(c.text, c.strict);
      const AnswerText t = Describe(a, language);
      const nlohmann::json j = Parse(AnswerToJson(a, language));
      EXPECT_EQ(j.value("message", ""), t.message);
      EXPECT_EQ(j.value("column", 0), t.column);
      std::string lines;
      for (const std::string& line : t.explanation) lines += (lines.empty() ? "" : "\n") + line;
      EXPECT_EQ(j.value("explanation", ""), lines);
      EXPECT_EQ(j.contains("display"), t.hasDisplay);
      EXPECT_EQ(j.value("display", ""), t.display);
      std::vector<std::string> coefficients;
      for (const auto& v : j.value("coefficients", nlohmann::json::array())) {
        coefficients.push_back(v.dump());
      }
      EXPECT_EQ(coefficients, t.coefficients);
      EXPECT_EQ(j.value("family", nlohmann::json::array()).size(), t.family.size());
      ASSERT_EQ(j.value("terms", nlohmann::json::array()).size(), t.terms.size());
      for (size_t i = 0; i < t.terms.size(); ++i) {
        EXPECT_EQ(j["terms"][i]["read_as"], t.terms[i].readAs);
      }
    }
  }
}

}  // namespace
}  // namespace varnex::notation
