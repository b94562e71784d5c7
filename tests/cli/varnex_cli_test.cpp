// Runs the built varnex-cli as a user would: arguments, standard input,
// standard output and the exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "chemistry/report.h"
#include "notation/json_answer.h"

extern char** environ;

namespace {

using Args = std::vector<std::string>;

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// A temporary file, deleted on close; the child reads or writes it through a
// copy of its descriptor, so no pipe can fill up and block either side.
class TempFile {
 public:
  TempFile() : m_file(std::tmpfile()) {}
  ~TempFile() { std::fclose(m_file); }
  int fd() const { return fileno(m_file); }
  void Write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), m_file);
    std::fflush(m_file);
    std::rewind(m_file);
  }
  std::string ReadAll() {
    std::rewind(m_file);
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0) text.append(buffer, n);
    return text;
  }

 private:
  std::FILE* m_file;
};

// Files that stand in for the program's standard input or output; nullptr
// keeps the temporary file.
struct Redirect {
  const char* in = nullptr;
  const char* out = nullptr;
};

RunResult RunCli(const Args& args, const std::string& input = "", Redirect redirect = {}) {
  TempFile in, out, err;
  in.Write(input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (redirect.in) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, redirect.in, O_RDONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, in.fd(), STDIN_FILENO);
  }
  if (redirect.out) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, redirect.out, O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out.fd(), STDOUT_FILENO);
  }
  posix_spawn_file_actions_adddup2(&actions, err.fd(), STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(VARNEX_CLI_PATH)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  RunResult result;
  pid_t pid;
  const int spawned = posix_spawn(&pid, VARNEX_CLI_PATH, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << VARNEX_CLI_PATH;
  if (spawned != 0) return result;
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  EXPECT_TRUE(WIFEXITED(wait_status)) << "did not exit normally";
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  result.out = out.ReadAll();
  result.err = err.ReadAll();
  return result;
}

TEST(CliProgram, BalancesArgumentsAndStandardInput) {
  static const struct {
    Args args;
    std::string input;
    std::string out;
    int status;
  } cases[] = {
      {{"--strict", "H2+O2=H2O"}, "", "2H2+O2=2H2O\n", 0},
      {{"--strict", "KMnO4+HCl=KCl+MnCl2+Cl2+H2O"}, "", "2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O\n", 0},
      // One line per equation in order; one rejected equation makes the status 1.
      {{"--strict", "H2+O2=H2O", "", "Ca(OH)2+HCl=CaCl2+H2O"},
       "",
       "2H2+O2=2H2O\n方程式不能为空\nCa(OH)2+2HCl=CaCl2+2H2O\n",
       1},
      {{"--strict", "--lang", "en", "H2O=H2O2", "2h2+O2"},
       "",
       "This chemical equation is wrong and cannot be balanced; check it\n"
       "Element symbols are written wrongly, for example in the wrong letter case\n",
       1},
      // Arguments win over standard input; "-" among them is an equation.
      {{"--strict", "H2+O2=H2O", "-"},
       "Fe2O3+CO=Fe+CO2\n",
       "2H2+O2=2H2O\n方程式中存在有非法字符\n",
       1},
      {{"--strict", "--", "-x"}, "", "方程式中存在有非法字符\n", 1},
      // Standard input: "\r\n" and "\n" lines, an empty line, no final terminator.
      {{"--strict"},
       "H2+O2=H2O\r\n\r\nFe2O3+CO=Fe+CO2",
       "2H2+O2=2H2O\n方程式不能为空\nFe2O3+3CO=2Fe+3CO2\n",
       1},
      {{"--strict", "-"},
       "H2+O2=H2O\nC8H18+O2=CO2+H2O\n",
       "2H2+O2=2H2O\n2C8H18+25O2=16CO2+18H2O\n",
       0},
      {{"--strict", "--lang=en"},
       std::string("H2+O2=H2\0O\n", 11),
       "The equation contains illegal characters\n",
       1},
      {{"--strict"}, "", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + testing::PrintToString(c.input));
    const RunResult run = RunCli(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, "");
  }
}

TEST(CliProgram, JsonLines) {
  const RunResult run =
      RunCli({"--strict", "--json", "--lang", "en"}, "H2+O2=H2O\n\xff\xfe=H2\nH2O=H2O2\n");
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(run.out);
  std::vector<nlohmann::json> objects;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_NO_THROW(objects.push_back(nlohmann::json::parse(line))) << line;
  }
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0]["equation"], "H2+O2=H2O");
  EXPECT_EQ(objects[0]["code"], 0);
  EXPECT_EQ(objects[0]["result"], "2H2+O2=2H2O");
  EXPECT_EQ(objects[0]["coefficients"], nlohmann::json::parse("[2,1,2]"));
  EXPECT_EQ(objects[1]["equation"], "\xEF\xBF\xBD\xEF\xBF\xBD=H2");
  EXPECT_EQ(objects[1]["code"], 2);
  EXPECT_EQ(objects[1]["message"], "The equation contains illegal characters");
  EXPECT_EQ(objects[2]["code"], 10);
  EXPECT_FALSE(objects[2].contains("result"));
}

// A line of 10 MB is one equation, and the lines after it keep their order.
TEST(CliProgram, VeryLongLine) {
  const std::string longLine = std::string(10 << 20, 'H') + "=H";
  const RunResult run =
      RunCli({"--strict", "--lang", "en"}, "H2+O2=H2O\n" + longLine + "\nH2+O2=H2O\n");
  EXPECT_EQ(run.out,
            "2H2+O2=2H2O\n"
            "The equation is too long: each side may have at most 49 characters and at most 20 "
            "terms\n"
            "2H2+O2=2H2O\n");
  EXPECT_EQ(run.status, 1);
}

// Someone typing at a terminal sees each answer before typing the next line:
// the answer must arrive while standard input is still open.
TEST(CliProgram, AnswersEachLineBeforeTheNextArrives) {
  int toCli[2], fromCli[2];
  ASSERT_EQ(pipe(toCli), 0);
  ASSERT_EQ(pipe(fromCli), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toCli[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fromCli[1], STDOUT_FILENO);
  for (int fd : {toCli[0], toCli[1], fromCli[0], fromCli[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  char* argv[] = {const_cast<char*>(VARNEX_CLI_PATH), nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, VARNEX_CLI_PATH, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(toCli[0]);
  close(fromCli[1]);

  static const struct {
    std::string line;
    std::string answer;
  } exchanges[] = {
      {"H2+O2=H2O\n", "2H2+O2=2H2O\n"},
      {"Fe2O3+CO=Fe+CO2\n", "Fe2O3+3CO=2Fe+3CO2\n"},
  };
  for (const auto& e : exchanges) {
    ASSERT_EQ(write(toCli[1], e.line.data(), e.line.size()), static_cast<ssize_t>(e.line.size()));
    std::string got;
    while (got.size() < e.answer.size()) {
      pollfd ready{fromCli[0], POLLIN, 0};
      ASSERT_EQ(poll(&ready, 1, 5000), 1) << "no answer within 5 s to " << e.line;
      char buffer[256];
      const ssize_t n = read(fromCli[0], buffer, sizeof buffer);
      ASSERT_GT(n, 0);
      got.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, e.answer);
  }
  close(toCli[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fromCli[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Input that cannot be read and output that cannot be written are failures,
// not results.
TEST(CliProgram, ReadAndWriteErrors) {
  static const struct {
    Args args;
    Redirect redirect;
    const char* diagnostic;
  } cases[] = {
      {{}, {.in = "/"}, "cannot read standard input"},
      {{"H2+O2=H2O"}, {.out = "/dev/full"}, "cannot write the output"},
      {{}, {.out = "/dev/full"}, "cannot write the output"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.redirect.in ? c.redirect.in : c.redirect.out));
    const RunResult run = RunCli(c.args, "H2+O2=H2O\n", c.redirect);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.diagnostic), std::string::npos) << run.err;
  }
}

TEST(CliProgram, UsageErrorsHelpAndVersion) {
  static const struct {
    Args args;
    int status;
    bool out;  // whether something is printed on standard output
    bool err;  // whether something is printed on standard error
  } cases[] = {
      {{"--bogus", "H2+O2=H2O"}, 2, false, true},
      {{"--lang", "fr", "H2+O2=H2O"}, 2, false, true},
      {{"--help"}, 0, true, false},
      {{"--version"}, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult run = RunCli(c.args, "H2+O2=H2O\n");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(!run.out.empty(), c.out) << run.out;
    EXPECT_EQ(!run.err.empty(), c.err) << run.err;
  }
  EXPECT_EQ(RunCli({"--version"}).out, "varnex-cli " VARNEX_VERSION "\n");
}

}  // namespace

namespace textbook {

using varnex::notation::BalanceToJson;
using varnex::notation::Language;

// Textbook notation is the default: each answer keeps the text as typed.
TEST(CliProgram, TextbookNotation) {
  static const struct {
    Args args;
    std::string input;
    std::string out;
    std::string err;
    int status;
  } cases[] = {
      {{"MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O"},
       "",
       "MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O\n",
       "",
       0},
      {{"H2 + O2 -> H2O", "CuSO4·5H2O = CuSO4 + H2O", "Fe(s) + O2(g) = Fe2O3(s)"},
       "",
       "2H2 + O2 -> 2H2O\nCuSO4·5H2O = CuSO4 + 5H2O\n4Fe(s) + 3O2(g) = 2Fe2O3(s)\n",
       "",
       0},
      // In a batch, empty lines and comments pass through and are no failure.
      {{},
       "# ions\nNa++Cl-=NaCl\n\n  \nH2 + O2 = H2O\n",
       "# ions\nNa++Cl-=NaCl\n\n  \n2H2 + O2 = 2H2O\n",
       "",
       0},
      {{"--lang", "en", "H2 + O2 = H2O + Xx", "H2+O2=H2O"},
       "",
       "Unknown element symbol: \"Xx\" at column 17\n2H2+O2=2H2O\n",
       "",
       1},
      // Warnings on standard error, in the language of --lang (Chinese by
      // default): several independent balancings, bare signs read by their rule.
      {{"H2+O2=H2O+H2O2"},
       "",
       "3H2+2O2=2H2O+H2O2\n",
       "varnex-cli: H2+O2=H2O+H2O2: 有2组独立的配平，答案是其中之一（--explain 列出它们）\n",
       0},
      {{"--lang", "en", "H2+O2=H2O+H2O2"},
       "",
       "3H2+2O2=2H2O+H2O2\n",
       "varnex-cli: H2+O2=H2O+H2O2: 2 independent balancings; the answer is one of them "
       "(--explain lists them)\n",
       0},
      {{"Zn+Cu2+=Zn2++Cu"},
       "",
       "Zn+Cu2+=Zn2++Cu\n",
       "varnex-cli: Zn+Cu2+=Zn2++Cu: 把Cu2+读作Cu²⁺，把Zn2+读作Zn²⁺\n",
       0},
      {{"--lang", "en", "Cu + Ag+ = Cu2+ + Ag"},
       "",
       "Cu + 2Ag+ = Cu2+ + 2Ag\n",
       "varnex-cli: Cu + Ag+ = Cu2+ + Ag: read Cu2+ as Cu²⁺\n",
       0},
      // Control characters of the input are quoted escaped, never raw.
      {{"--lang", "en", "H2 + O2 = H2O\a"},
       "",
       "The equation contains illegal characters: \"U+0007\" at column 14\n",
       "",
       1},
      // A worksheet: a byte-order mark before a comment, numbered lines, and a
      // line in GBK (saved on Chinese Windows) read as GBK.
      {{},
       "\xEF\xBB\xBF# 第一单元\n1. H2 + O2 = H2O\n\xA2\xDB Fe + O2 =\xB5\xE3\xC8\xBC= Fe3O4\n"
       "# \xB5\xDA\xB6\xFE\xB5\xA5\xD4\xAA\n",
       "\xEF\xBB\xBF# 第一单元\n1. 2H2 + O2 = 2H2O\n③ 3Fe + 2O2 =点燃= Fe3O4\n# 第二单元\n",
       "",
       0},
      // Bytes that are neither UTF-8 nor GBK: refused, saying so.
      {{"--lang", "en", "H2 + O2 = H2O\xFF"},
       "",
       "The equation contains illegal characters: a byte that is not UTF-8 at column 14\n",
       "",
       1},
      {{"--explain", "--lang", "en", "2H2 + 2O2 -> 2H2O", "C6H12O6=CO2+H2O+O2"},
       "",
       "2H2 + O2 -> 2H2O\n"
       "  The typed coefficients do not balance: O: 4 left, 2 right.\n"
       "  Oxidised: H 0 → +1; reduced: O 0 → -2\n"
       "  Oxidising agent: O2; reducing agent: H2\n"
       "  Oxidation product: H2O; reduction product: H2O\n"
       "  Electrons transferred: 4\n"
       "This chemical equation is wrong and cannot be balanced; check it\n"
       "  O2 balances only on the other side of the arrow: it belongs on the left.\n",
       "varnex-cli: 2H2 + 2O2 -> 2H2O: the typed coefficients are wrong: not balanced: O 4 on "
       "the left, 2 on the right\n",
       1},
      // --strict: the strict grammar, where spaces are illegal and nothing passes through.
      {{"--strict"}, "H2 + O2 = H2O\n\n", "方程式中存在有非法字符\n方程式不能为空\n", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + testing::PrintToString(c.input));
    const RunResult run = RunCli(c.args, c.input);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
  }
}

// The web page calls BalanceJson; the command line prints exactly what it
// returns, in both modes and languages.
TEST(CliProgram, JsonIsBalanceToJson) {
  const std::vector<std::string> equations = {
      "H2+O2=H2O", "Fe^3+ + e- = Fe^2+", "H2+O2=H2O+H2O2", "h2o", "H2 + O2 = H2O + Xx", "",
      "\xff=H",    "C6H12O6=CO2+H2O+O2",
  };
  std::string input;
  for (const std::string& e : equations) input += e + "\n";
  for (bool strict : {false, true}) {
    for (Language language : {Language::kChinese, Language::kEnglish}) {
      Args args{"--json", "--lang", language == Language::kEnglish ? "en" : "zh"};
      if (strict) args.push_back("--strict");
      const RunResult run = RunCli(args, input);
      std::string expected;
      for (const std::string& e : equations) {
        expected += e.empty() && !strict
                        ? R"({"equation":"","skipped":true})"
                        : varnex::chemistry::BalanceJson(e, language, strict,
                                                         varnex::chemistry::Medium::kNone);
        expected += "\n";
      }
      EXPECT_EQ(run.out, expected) << (strict ? "strict" : "textbook");
    }
  }
}

// A worksheet as a teacher hands it in: a comment and a blank line kept, one
// verdict per line, the summary last; the status says the worst verdict.
TEST(CliProgram, CheckMarksAWorksheet) {
  const std::string sheet =
      "\xEF\xBB\xBF# 第一单元\n"
      "\n"
      "C + O2 = CO2\n"
      "4H2 + 2O2 = 4H2O\n"
      "Fe + O2 = Fe2O3\n"
      "MnO4^- + Fe^2+ + 8H^+ = Mn^2+ + Fe^3+ + 4H2O\n"
      "H2(g) + 1/2O2(g) = H2O(l)  ΔH = -285.8 kJ/mol\n";
  const RunResult zh = RunCli({"--check"}, sheet);
  EXPECT_EQ(zh.out,
            "\xEF\xBB\xBF# 第一单元\n"
            "\n"
            "C + O2 = CO2  ✓ 正确\n"
            "4H2 + 2O2 = 4H2O  ✗ 已配平，但系数不是最简整数比（各系数都能被 2 整除）\n"
            "Fe + O2 = Fe2O3  ✗ 未配平：Fe 左边 1，右边 2；O 左边 2，右边 3\n"
            "MnO4^- + Fe^2+ + 8H^+ = Mn^2+ + Fe^3+ + 4H2O  ✗ 未配平：电荷 左边 +9，右边 +5\n"
            "H2(g) + 1/2O2(g) = H2O(l)  ΔH = -285.8 kJ/mol  ✓ 正确\n"
            "2/5 正确\n");
  EXPECT_EQ(zh.status, 1);
  EXPECT_EQ(zh.err, "");

  static const struct {
    Args args;
    std::string input;
    std::string last;
    int status;
  } statuses[] = {
      {{"--check", "--lang", "en"}, "C + O2 = CO2\n2H2 + O2 = 2H2O\n", "2/2 correct\n", 0},
      {{"--check", "--lang", "en", "H2 + O2 = 2H2O"}, "", "0/1 correct\n", 1},
      // A line that cannot be read is counted and makes the status 2.
      {{"--check"}, "C + O2 = CO2\nXx + O2 = XxO\n", "1/2 正确\n", 2},
  };
  for (const auto& c : statuses) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult run = RunCli(c.args, c.input);
    ASSERT_GE(run.out.size(), c.last.size());
    EXPECT_EQ(run.out.substr(run.out.size() - c.last.size()), c.last) << run.out;
    EXPECT_EQ(run.status, c.status);
  }

  // JSON: the answer's object with "check"; the summary its own object.
  const RunResult json = RunCli({"--check", "--json"}, "# a\nMnO4^- + Fe^2+ = Mn^2+ + Fe^3+\n");
  std::istringstream lines(json.out);
  std::string line;
  std::vector<nlohmann::json> objects;
  while (std::getline(lines, line)) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0]["skipped"], true);
  EXPECT_EQ(objects[1]["check"]["verdict"], "unbalanced");
  EXPECT_EQ(objects[1]["check"]["off"], nlohmann::json::parse(R"(["O","charge"])"));
  EXPECT_EQ(objects[2]["summary"], nlohmann::json::parse(R"({"correct":0,"total":1})"));
}

// Plain output replaces wrong typed coefficients; standard error says so, in
// the chosen language. Right ones, or none typed, pass without a word.
TEST(CliProgram, SaysWhenTypedCoefficientsWereWrong) {
  static const struct {
    Args args;
    std::string err;
  } cases[] = {
      {{"H2 + O2 = 2H2O"},
       "varnex-cli: H2 + O2 = 2H2O：所写的系数有误：未配平：H 左边 2，右边 4\n"},
      {{"--lang", "en", "4H2 + 2O2 = 4H2O"},
       "varnex-cli: 4H2 + 2O2 = 4H2O: the typed coefficients are wrong: balanced, but not in "
       "lowest terms (every coefficient divides by 2)\n"},
      {{"2H2 + O2 = 2H2O"}, ""},
      {{"H2 + O2 = H2O"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult run = RunCli(c.args);
    EXPECT_EQ(run.out, "2H2 + O2 = 2H2O\n");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, 0);
  }
}

// --steps: the working after the answer, plain and in JSON.
TEST(CliProgram, StepsFollowTheAnswer) {
  const RunResult plain = RunCli({"--steps", "--lang", "en", "H2 + O2 = H2O"});
  EXPECT_EQ(plain.out.substr(0, plain.out.find('\n') + 1), "2H2 + O2 = 2H2O\n");
  EXPECT_NE(plain.out.find("  Algebraic method:\n    Let the coefficients be a to c"),
            std::string::npos)
      << plain.out;
  EXPECT_NE(plain.out.find("    The balanced equation: 2H₂ + O₂ = 2H₂O\n"), std::string::npos);

  const RunResult json = RunCli({"--steps", "--json", "KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O"});
  const nlohmann::json answer = nlohmann::json::parse(json.out);
  ASSERT_TRUE(answer["steps"].is_array());
  ASSERT_EQ(answer["steps"].size(), 2u);
  EXPECT_EQ(answer["steps"][0]["method"], "oxidation-number");
  EXPECT_EQ(answer["steps"][1]["method"], "algebraic");
  EXPECT_EQ(answer["steps"][0]["lines"].back(), answer["steps"][1]["lines"].back());
  EXPECT_EQ(answer["steps"][1]["lines"].back(),
            "配平的化学方程式：2KMnO₄ + 16HCl = 2KCl + 2MnCl₂ + 5Cl₂ + 8H₂O");
  // No balancing, no working.
  const RunResult none = RunCli({"--steps", "--json", "H2O = H2O2"});
  EXPECT_FALSE(nlohmann::json::parse(none.out).contains("steps") &&
               !nlohmann::json::parse(none.out)["steps"].empty());
}

}  // namespace textbook

namespace chemistry_options {

TEST(CliProgram, MediumAndFormula) {
  struct Case {
    Args args;
    std::string out;
    int status;
  };
  const std::vector<Case> cases = {
      {{"--medium", "acid", "MnO4^- + Fe^2+ = Mn^2+ + Fe^3+"},
       "MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O\n",
       0},
      {{"--medium", "base", "--lang", "en", "--explain", "Cu + NO3^- = Cu^2+"},
       "An element occurs on one side of the equation but not on the other: N only on the "
       "left\n"
       "  N occurs only on the left.\n"
       "  Even with what the basic solution provides, the equation does not balance.\n",
       1},
      {{"--formula", "--lang", "en", "Na2O2", "Q2"},
       "Na2O2: atoms Na 2 O 2; charge 0; oxidation states Na +1, O -1; relative formula mass 78 "
       "(textbook); molar mass 77.978 g/mol (IUPAC)\n"
       "Q2: Unknown element symbol: \"Q\" at column 1\n",
       1},
      {{"--strict", "--medium", "acid", "H2+O2=H2O"}, "", 2},
      {{"--medium", "soup", "H2+O2=H2O"}, "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const RunResult run = RunCli(c.args);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, c.status);
  }
}

TEST(CliProgram, JsonCarriesStatesAndRedox) {
  const RunResult run = RunCli({"--json", "--medium", "acid"},
                               "MnO4^- + Fe^2+ = Mn^2+ + Fe^3+\nNaOH + HCl = NaCl + H2O\n");
  std::vector<nlohmann::json> objects;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) objects.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(objects.size(), 2u);
  const nlohmann::json& redox = objects[0]["redox"];
  EXPECT_EQ(redox["electrons"], 5);
  EXPECT_EQ(redox["oxidised"], nlohmann::json::parse(R"(["Fe"])"));
  EXPECT_EQ(redox["reduced"], nlohmann::json::parse(R"(["Mn"])"));
  EXPECT_EQ(redox["oxidising_agents"], nlohmann::json::parse(R"(["MnO4^-"])"));
  EXPECT_EQ(redox["reducing_agents"], nlohmann::json::parse(R"(["Fe^2+"])"));
  EXPECT_EQ(redox["half_reactions"].size(), 2u);
  const nlohmann::json& terms = objects[0]["terms"];
  ASSERT_EQ(terms.size(), 6u);
  EXPECT_EQ(
      terms[0]["oxidation_states"],
      nlohmann::json::parse(R"([{"element":"Mn","state":"+7"},{"element":"O","state":"-2"}])"));
  EXPECT_EQ(terms[2]["added"], true);  // H^+
  EXPECT_EQ(terms[5]["added"], true);  // H2O
  EXPECT_FALSE(terms[0].contains("added"));
  // Nothing to add in acid, and not a redox reaction.
  EXPECT_TRUE(objects[1]["redox"].is_null());
  for (const auto& t : objects[1]["terms"]) EXPECT_FALSE(t.contains("added"));

  const RunResult formula = RunCli({"--formula", "--json"}, "Fe3O4\n");
  const nlohmann::json f = nlohmann::json::parse(formula.out);
  EXPECT_EQ(f["oxidation_states"][0]["state"], "+8/3");
  EXPECT_EQ(f["relative_mass"], 232);
  EXPECT_EQ(f["molar_mass"].get<double>(), 231.531);
  EXPECT_EQ(f["elements"]["Fe"], 3);
  EXPECT_EQ(f["charge"], 0);
}

}  // namespace chemistry_options
