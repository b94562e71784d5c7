// The work of varnex-cli once its options are parsed.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "chemistry/completion.h"
#include "engine/messages.h"

namespace varnex::cli {

using varnex::Language;

// One line of output per equation: the answer or its message, or a JSON
// object.
enum class Format { kPlain, kJson };

struct Options {
  // The equations to balance; none, or the single "-", means standard input.
  std::vector<std::string> equations;
  Language language = Language::kChinese;
  Format format = Format::kPlain;
  // The strict grammar (the engine on the bytes as they are), instead of
  // textbook notation.
  bool strict = false;
  // Explanation lines after each answer, indented by two spaces.
  bool explain = false;
  // Completes each equation in acid, base or neutral solution.
  chemistry::Medium medium = chemistry::Medium::kNone;
  // Each argument or line is one formula to describe, not an equation.
  bool formula = false;
  // Worksheet mode: a verdict on each line's typed coefficients, then a
  // summary line.
  bool check = false;
  // The working step by step after each answer.
  bool steps = false;
  // Each term's relative formula mass times its coefficient, after the answer.
  bool masses = false;
  // With --masses or alone: a mass or amount of one substance ("KMnO4=31.6g",
  // "KMnO4=0.2mol"), from which every other substance's is worked out.
  std::string given;
  // The IUPAC standard atomic weights instead of the textbook's rounded ones.
  bool iupac = false;
  // Threads that answer the lines of standard input already waiting to be
  // read. The output keeps the input's order.
  int jobs = 1;
};

// Balances every equation of options, or else every line of in, and writes one
// line per equation to out, in input order; diagnostics
// and, in textbook notation, warnings (several independent balancings, a
// bare sign read by its rule) go to err. In textbook notation an empty line
// or a line starting with "#" of standard input is passed through. Returns
// the exit status. Answers are flushed whenever the input has no more lines
// ready; the lines already waiting are answered on options.jobs threads.
int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace varnex::cli
