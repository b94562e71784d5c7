// Lines of standard input answered on several threads come out exactly as on
// one: every answer in input order, each warning right after its own answer,
// the same exit status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/run.h"

namespace varnex::cli {
namespace {

struct Outcome {
  std::string text;  // standard output and standard error, as one file has them
  int status;
};

Outcome RunOn(const std::string& input, Options options, int jobs) {
  options.jobs = jobs;
  std::istringstream in(input);
  std::ostringstream both;
  const int status = Run(options, in, both, both);
  return {both.str(), status};
}

// Every kind of line: comments and blanks, plain answers, several independent
// balancings and bare signs (each warned of), typed coefficients that are
// wrong (warned of in plain text), an impossible equation, an unreadable
// line, an ion and a line in GBK.
std::string MixedInput(int rounds) {
  const std::vector<std::string> kinds = {
      "# a comment",
      "",
      "KMnO4+HCl=KCl+MnCl2+Cl2+H2O",
      "C+O2=CO+CO2",
      "Zn+Cu2+=Zn2++Cu",
      "2H2+2O2=H2O",
      "H2O=H2",
      "Xx+)=(",
      "MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O",
      "C2H5OH+O2\xA1\xFA"
      "CO2+H2O",  // GBK arrow
      "CuSO4\xC2\xB7"
      "5H2O=CuSO4+H2O",
  };
  std::string input;
  for (int r = 0; r < rounds; ++r) {
    for (const std::string& line : kinds) input += line + '\n';
  }
  return input;
}

TEST(CliBatch, ThreadsChangeNothingInTheOutput) {
  struct Mode {
    const char* name;
    Options options;
  };
  std::vector<Mode> modes(5);
  modes[0].name = "plain";
  modes[1].name = "json";
  modes[1].options.format = Format::kJson;
  modes[2].name = "explain, English";
  modes[2].options.explain = true;
  modes[2].options.language = Language::kEnglish;
  modes[3].name = "strict";
  modes[3].options.strict = true;
  modes[4].name = "steps and masses, json";
  modes[4].options.format = Format::kJson;
  modes[4].options.steps = true;
  modes[4].options.masses = true;
  // A block of a few lines is answered on one thread; more go to several.
  for (const int rounds : {1, 40}) {
    const std::string input = MixedInput(rounds);
    for (const Mode& mode : modes) {
      const Outcome one = RunOn(input, mode.options, 1);
      ASSERT_FALSE(one.text.empty());
      for (const int jobs : {2, 3, 8}) {
        const Outcome many = RunOn(input, mode.options, jobs);
        EXPECT_EQ(many.text, one.text) << mode.name << ", " << rounds << " rounds, " << jobs;
        EXPECT_EQ(many.status, one.status) << mode.name << ", " << jobs << " jobs";
      }
    }
  }
}

// Each line is answered as if it were alone: the answer and texts a thread
// keeps from line to line carry nothing over. Every line of the mixed input
// answered after the others must equal the same line answered first, on a
// thread of its own.
TEST(CliBatch, EachLineAnsweredAsIfAlone) {
  std::vector<Options> modes(5);
  modes[0].format = Format::kJson;
  modes[1].format = Format::kJson;
  modes[1].medium = chemistry::Medium::kAcid;
  modes[2].format = Format::kJson;
  modes[2].strict = true;
  modes[3].explain = true;
  modes[3].language = Language::kEnglish;
  modes[4].format = Format::kJson;
  modes[4].steps = true;
  // A line long enough that its room is given back, between the others.
  const std::string input = MixedInput(1) + "MnO4^- + Fe^2+ = Mn^2+ + Fe^3+\n2H2 + O2" +
                            std::string(5000, ' ') + "= 2H2O\n" + MixedInput(1);
  for (size_t m = 0; m < modes.size(); ++m) {
    std::string alone;
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line);) {
      std::thread([&] { alone += RunOn(line + '\n', modes[m], 1).text; }).join();
    }
    EXPECT_EQ(RunOn(input, modes[m], 1).text, alone) << "mode " << m;
  }
}

TEST(CliBatch, EachWarningFollowsItsAnswer) {
  const std::string round =
      "2H2+O2=2H2O\n"
      "2H2+O2=2H2O\n"
      "varnex-cli: 2H2+2O2=H2O：所写的系数有误：未配平：H 左边 4，右边 2；O 左边 4，右边 1\n"
      "3C+2O2=2CO+CO2\n"
      "varnex-cli: C+O2=CO+CO2: 有2组独立的配平，答案是其中之一（--explain 列出它们）\n";
  for (const int rounds : {1, 20}) {
    std::string input, expected;
    for (int i = 0; i < rounds; ++i) {
      input += "H2+O2=H2O\n2H2+2O2=H2O\nC+O2=CO+CO2\n";
      expected += round;
    }
    for (const int jobs : {1, 2}) {
      const Outcome outcome = RunOn(input, Options{}, jobs);
      EXPECT_EQ(outcome.text, expected) << rounds << " rounds, " << jobs << " jobs";
      EXPECT_EQ(outcome.status, 0);
    }
  }
}

TEST(CliBatch, FormulasOnSeveralThreads) {
  Options options;
  options.formula = true;
  options.format = Format::kJson;
  std::string input;
  for (int i = 0; i < 30; ++i) input += "KMnO4\nFe3O4\n[Cu(NH3)4]SO4\nQq\n";
  const Outcome one = RunOn(input, options, 1);
  EXPECT_EQ(RunOn(input, options, 2).text, one.text);
  EXPECT_EQ(RunOn(input, options, 2).status, one.status);
}

}  // namespace
}  // namespace varnex::cli
