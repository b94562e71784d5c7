#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace varnex::cli {
namespace {

using Args = std::vector<std::string>;

struct Parsed {
  std::optional<int> status;
  Options options;
  std::string out;
  std::string err;
};

Parsed Parse(const Args& args) {
  std::vector<const char*> argv{"varnex-cli"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  Parsed parsed;
  std::ostringstream out, err;
  parsed.status =
      ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.options, out, err);
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

TEST(CliCommandLine, EquationsArriveAsTyped) {
  static const struct {
    Args args;
    Args equations;
    Language language;
    Format format;
  } cases[] = {
      {{}, {}, Language::kChinese, Format::kPlain},
      {{"H2+O2=H2O"}, {"H2+O2=H2O"}, Language::kChinese, Format::kPlain},
      {{""}, {""}, Language::kChinese, Format::kPlain},
      {{"-"}, {"-"}, Language::kChinese, Format::kPlain},
      {{"A", "-", "B"}, {"A", "-", "B"}, Language::kChinese, Format::kPlain},
      // CLI11 would unpack these if they filled a declared list option.
      {{"[H2]", "[]", "a,b", "{x}", "a b"},
       {"[H2]", "[]", "a,b", "{x}", "a b"},
       Language::kChinese,
       Format::kPlain},
      {{"A", "--lang", "en", "B", "--json"}, {"A", "B"}, Language::kEnglish, Format::kJson},
      {{"--lang=zh", "A"}, {"A"}, Language::kChinese, Format::kPlain},
      // After "--" nothing is an option, a second "--" included.
      {{"--json", "--", "-x", "--", "--lang"},
       {"-x", "--", "--lang"},
       Language::kChinese,
       Format::kJson},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.status, std::nullopt) << parsed.err;
    EXPECT_EQ(parsed.options.equations, c.equations);
    EXPECT_EQ(parsed.options.language, c.language);
    EXPECT_EQ(parsed.options.format, c.format);
    EXPECT_EQ(parsed.out + parsed.err, "");
  }
}

TEST(CliCommandLine, UsageErrors) {
  static const Args cases[] = {
      {"--bogus"}, {"-x"}, {"H2+O2=H2O", "--jso"}, {"--lang", "fr"}, {"--lang"}, {"--lang="},
  };
  for (const Args& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Parsed parsed = Parse(args);
    EXPECT_EQ(parsed.status, kExitUsage);
    EXPECT_EQ(parsed.out, "");
    EXPECT_NE(parsed.err, "");
  }
}

TEST(CliCommandLine, UnknownOptionsAreNamed) {
  const Parsed parsed = Parse({"--bogus", "A", "-y"});
  EXPECT_NE(parsed.err.find("--bogus -y"), std::string::npos) << parsed.err;
}

// --help is written in the language --lang asks for, Chinese by default,
// wherever --lang stands.
TEST(CliCommandLine, HelpAndVersion) {
  for (const char* help : {"--help", "-h"}) {
    const Parsed parsed = Parse({"H2+O2=H2O", help});
    EXPECT_EQ(parsed.status, kExitBalanced);
    EXPECT_NE(parsed.out.find("用法: varnex-cli [选项] [方程式...]\n"), std::string::npos)
        << parsed.out;
    for (const char* text : {"--lang", "--json", "--version", "退出状态", "显示本帮助并退出"}) {
      EXPECT_NE(parsed.out.find(text), std::string::npos) << text;
    }
    EXPECT_EQ(parsed.out.find("Exit status"), std::string::npos);
  }
  for (const Args& args : {Args{"--lang", "en", "--help"}, Args{"--help", "--lang=en"}}) {
    const Parsed parsed = Parse(args);
    EXPECT_EQ(parsed.status, kExitBalanced);
    EXPECT_NE(parsed.out.find("Usage: varnex-cli [OPTIONS] [EQUATION...]\n"), std::string::npos)
        << parsed.out;
    for (const char* text : {"--lang", "--json", "--version", "Exit status"}) {
      EXPECT_NE(parsed.out.find(text), std::string::npos) << text;
    }
  }
  const Parsed version = Parse({"--version"});
  EXPECT_EQ(version.status, kExitBalanced);
  EXPECT_EQ(version.out, "varnex-cli " VARNEX_VERSION "\n");
}

}  // namespace
}  // namespace varnex::cli
