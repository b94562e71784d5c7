#include "cli/output.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/limits.h"

namespace varnex::cli {
namespace {

const Messages& English() {
  static const Messages messages(Language::kEnglish);
  return messages;
}

const Messages& Chinese() {
  static const Messages messages(Language::kChinese);
  return messages;
}

TEST(CliOutput, PlainLineIsTheResultOrTheMessage) {
  EXPECT_EQ(FormatLine(Format::kPlain, "H2+O2=H2O", {kOk, "2H2+O2=2H2O"}, English()),
            "2H2+O2=2H2O");
  EXPECT_EQ(FormatLine(Format::kPlain, "", {kErrEmpty, ""}, English()), "The equation is empty");
  EXPECT_EQ(FormatLine(Format::kPlain, "", {kErrEmpty, ""}, Chinese()), "方程式不能为空");
}

// The fields in the order written, each with its name.
std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

TEST(CliOutput, JsonBalanced) {
  const std::string line = FormatLine(Format::kJson, "H2+O2=H2O", {kOk, "2H2+O2=2H2O"}, Chinese());
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const auto object = nlohmann::ordered_json::parse(line);
  EXPECT_EQ(Keys(object), (std::vector<std::string>{"equation", "code", "result"}));
  EXPECT_EQ(object["equation"], "H2+O2=H2O");
  EXPECT_EQ(object["code"], 0);
  EXPECT_EQ(object["result"], "2H2+O2=2H2O");
}

TEST(CliOutput, JsonRejectedCarriesTheMessageInTheChosenLanguage) {
  for (const Messages* messages : {&Chinese(), &English()}) {
    const auto object = nlohmann::ordered_json::parse(
        FormatLine(Format::kJson, "H2O=H2O2", {kErrUnbalanceable, ""}, *messages));
    EXPECT_EQ(Keys(object), (std::vector<std::string>{"equation", "code", "message"}));
    EXPECT_EQ(object["code"], 10);
    EXPECT_EQ(object["message"], messages->Text(kErrUnbalanceable));
  }
}

TEST(CliOutput, JsonKeepsEveryEquationReadable) {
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
    const std::string line =
        FormatLine(Format::kJson, c.equation, {kErrIllegalChar, ""}, English());
    EXPECT_EQ(line.find('\n'), std::string::npos);
    nlohmann::json object;
    ASSERT_NO_THROW(object = nlohmann::json::parse(line)) << line;
    EXPECT_EQ(object["equation"].get<std::string>(), c.parsed);
  }
}

}  // namespace
}  // namespace varnex::cli
