// --strict gives the code, result and message of the engine used as the
// dialog uses it (a fresh record on the bytes, its GBK message converted) on
// every input, in plain text and JSON; JSON objects may only gain fields.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run.h"
#include "encoding/encoding.h"
#include "engine/chem_equation.h"
#include "notation/json_answer.h"
#include "tests/support/equation_generator.h"
#include "tests/support/known_equations.h"

namespace varnex::cli {
namespace {

// The JSON object of the engine on text, built field by field from a record
// of its own: {"equation","code","result"} or {"equation","code","message"}.
nlohmann::ordered_json RecordLine(const std::string& text, Language language) {
  auto engine = std::make_unique<CChemEquation>();
  engine->SetEquation(text.c_str(), text.size());
  engine->Balance();
  nlohmann::ordered_json line;
  line["equation"] = nlohmann::json::parse(
      nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  line["code"] = engine->m_error;
  if (engine->m_error == 0) {
    line["result"] = engine->GetResult();
  } else if (language == Language::kChinese) {
    line["message"] = encoding::GbkToUtf8(CChemEquation::GetErrorText(engine->m_error));
  } else {
    line["message"] = std::string(MessageOf(engine->m_error, Language::kEnglish));
  }
  return line;
}

// What varnex-cli prints for equations, one line each.
std::string RunLines(const std::vector<std::string>& equations, Language language, bool json) {
  Options options;
  options.equations = equations;
  options.language = language;
  options.format = json ? Format::kJson : Format::kPlain;
  options.strict = true;
  std::istringstream in;
  std::ostringstream out, err;
  Run(options, in, out, err);
  return out.str();
}

// The fields in the order written, each with its name.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Texts of every code, the known equations and generated ones.
std::vector<std::string> Texts() {
  std::vector<std::string> texts = {
      "",
      "H2 + O2 = H2O",
      "h2o",
      "H2O",
      "2H2=H2",
      "H2=H2=H2",
      "Ca(OH=CaO",
      "A)2(B=AB",
      "H2=O2",
      "H2O0=H2O",
      "H2O=H2O2",
      "H2++O2=H2O",
      "A+=B",
      "Na++Cl-=NaCl",
      "Fe^3+=Fe",
      "\xff\xfe=H2",
      std::string("H2\0O=H", 6),
      std::string(60, 'H') + "=H",
      "H10000=H",
      "C300H602+O2=CO2+H2O",
  };
  for (const auto& k : known::kBalanced) texts.push_back(k.input);
  generated::EquationGenerator generator(21);
  for (int i = 0; i < 200; ++i) {
    texts.push_back(i % 2 ? generator.Balanceable() : generator.Arbitrary());
  }
  return texts;
}

TEST(CliStrict, JsonKeepsTheEnginesCodeResultAndMessage) {
  const std::vector<std::string> texts = Texts();
  for (Language language : {Language::kChinese, Language::kEnglish}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      const auto record = RecordLine(text, language);
      const auto strict =
          nlohmann::ordered_json::parse(notation::BalanceToJson(text, language, true));
      for (const auto& [key, value] : record.items()) EXPECT_EQ(strict[key], value) << key;
    }
  }
}

// A line without NUL or line break: --strict in plain text prints the
// engine's result or message and nothing else.
TEST(CliStrict, PlainLineIsTheResultOrTheMessage) {
  EXPECT_EQ(RunLines({"H2+O2=H2O", "", "H2O=H2O2"}, Language::kEnglish, false),
            "2H2+O2=2H2O\nThe equation is empty\n"
            "This chemical equation is wrong and cannot be balanced; check it\n");
  for (Language language : {Language::kChinese, Language::kEnglish}) {
    for (const std::string& text : Texts()) {
      SCOPED_TRACE(text);
      const auto record = RecordLine(text, language);
      const auto& line = record.contains("result") ? record["result"] : record["message"];
      EXPECT_EQ(RunLines({text}, language, false), line.get<std::string>() + "\n");
    }
  }
}

TEST(CliStrict, JsonStartsWithTheEnginesFields) {
  const std::string balanced = RunLines({"H2+O2=H2O"}, Language::kChinese, true);
  EXPECT_EQ(balanced.find('\n'), balanced.size() - 1);
  const auto object = nlohmann::ordered_json::parse(balanced);
  const std::vector<std::string> keys = Keys(object);
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 3),
            (std::vector<std::string>{"equation", "code", "result"}));
  EXPECT_EQ(object["result"], "2H2+O2=2H2O");
  for (Language language : {Language::kChinese, Language::kEnglish}) {
    const auto rejected = nlohmann::ordered_json::parse(RunLines({"H2O=H2O2"}, language, true));
    const std::vector<std::string> rejectedKeys = Keys(rejected);
    ASSERT_GE(rejectedKeys.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(rejectedKeys.begin(), rejectedKeys.begin() + 3),
              (std::vector<std::string>{"equation", "code", "message"}));
    EXPECT_EQ(rejected["code"], 10);
    EXPECT_EQ(rejected["message"], MessageOf(kErrUnbalanceable, language));
  }
}

TEST(CliStrict, JsonKeepsEveryEquationReadable) {
  static const struct {
    std::string equation;
    std::string parsed;  // the equation as a JSON reader sees it
  } cases[] = {
      {"\xff\xfe=H2", "\xEF\xBF\xBD\xEF\xBF\xBD=H2"},      // invalid bytes become U+FFFD
      {"H2\xe6\x96=H2", "H2\xEF\xBF\xBD=H2"},              // a cut-off UTF-8 character
      {std::string("H2\0O", 4), std::string("H2\0O", 4)},  // NUL is escaped, not dropped
      {"\"\\\n\t", "\"\\\n\t"},                            // quotes and control characters
      {"方程", "方程"},                                    // valid UTF-8 stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    const std::string line = notation::BalanceToJson(c.equation, Language::kEnglish, true);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    nlohmann::json object;
    ASSERT_NO_THROW(object = nlohmann::json::parse(line)) << line;
    EXPECT_EQ(object["equation"].get<std::string>(), c.parsed);
  }
}

}  // namespace
}  // namespace varnex::cli
