// --strict --json gives the code, result and message that varnex-cli --json
// has always given (the engine on the bytes, its messages converted from GBK)
// on every input; JSON objects may only gain fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "cli/outcome.h"
#include "cli/output.h"
#include "encoding/encoding.h"
#include "engine/chem_equation.h"
#include "notation/json_answer.h"
#include "notation/texts.h"
#include "tests/support/equation_generator.h"
#include "tests/support/known_equations.h"

namespace varnex::cli {
namespace {

TEST(CliStrict, JsonKeepsTheWindowsCodeResultAndMessage) {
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
  for (Language language : {Language::kChinese, Language::kEnglish}) {
    const Messages messages(language);
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      const auto today =
          nlohmann::json::parse(FormatLine(Format::kJson, text, BalanceEquation(text), messages));
      const auto strict = nlohmann::json::parse(notation::BalanceToJson(text, language, true));
      for (const auto& [key, value] : today.items()) EXPECT_EQ(strict[key], value) << key;
    }
  }
}

// The notation holds the engine's messages as UTF-8 for the web page, which
// has no GBK converter: they must be the engine's own.
TEST(CliStrict, NotationMessagesAreTheEngines) {
  for (int code = 0; code <= 30; ++code) {
    SCOPED_TRACE(code);
    const char* gbk = CChemEquation::GetErrorText(code);
    if (*gbk == '\0') continue;
    EXPECT_EQ(notation::CodeMessage(code, Language::kChinese), encoding::GbkToUtf8(gbk));
    EXPECT_EQ(notation::CodeMessage(code, Language::kEnglish),
              Messages(Language::kEnglish).Text(code));
  }
}

}  // namespace
}  // namespace varnex::cli
