#include "cli/run.h"

#include <nlohmann/json.hpp>

#include "cli/exit_status.h"
#include "cli/line_reader.h"
#include "notation/answer.h"
#include "notation/answer_json.h"
#include "notation/texts.h"

namespace varnex::cli {
namespace {

bool ReadsStandardInput(const Options& options) {
  return options.equations.empty() ||
         (options.equations.size() == 1 && options.equations.front() == "-");
}

// A line of a batch that is no equation: empty (or only spaces) or a comment.
bool PassesThrough(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

// Warnings on standard error for an answer in textbook notation: several
// independent balancings, and bare signs read by their rule.
void Warn(std::string_view equation, const notation::Answer& answer, std::ostream& err) {
  if (answer.code == 0 && answer.dimension > 1) {
    err << "varnex-cli: " << equation << ": " << answer.dimension
        << " independent balancings; the answer is one of them (--explain lists them)\n";
  }
  if (!answer.reading.ok() || !answer.reading.anyAmbiguous) return;
  const char* separator = ": read ";
  err << "varnex-cli: " << equation;
  for (const notation::Term& t : answer.reading.terms) {
    if (!t.ambiguous) continue;
    err << separator << answer.reading.TermText(t) << " as "
        << notation::DisplayTerm(answer.reading, t);
    separator = ", ";
  }
  err << '\n';
}

// Balances one equation and writes its line at once: a person at a terminal
// sees each answer before typing the next line, and a slow equation does not
// hold back the answers before it. Returns false when it was rejected.
bool Emit(std::string_view equation, const Options& options, std::ostream& out, std::ostream& err) {
  const notation::Answer answer = notation::BalanceNotation(equation, options.strict);
  if (options.format == Format::kJson) {
    out << notation::AnswerToJson(answer, options.language) << '\n';
  } else {
    out << (answer.code == 0 ? answer.result : notation::Message(answer, options.language)) << '\n';
    if (options.explain) {
      for (const std::string& line : notation::Explanation(answer, options.language)) {
        out << "  " << line << '\n';
      }
    }
  }
  out.flush();
  if (!options.strict) Warn(equation, answer, err);
  return answer.code == 0;
}

// The line of a passed-through line: as it is, or in JSON an object that
// names it.
void EmitPassedThrough(std::string_view line, const Options& options, std::ostream& out) {
  if (options.format == Format::kJson) {
    out << "{\"equation\":"
        << nlohmann::json(std::string(line))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        << ",\"skipped\":true}\n";
  } else {
    out << line << '\n';
  }
  out.flush();
}

}  // namespace

int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  bool allBalanced = true;
  if (ReadsStandardInput(options)) {
    std::string line;
    while (out && ReadLine(in, line)) {
      if (!options.strict && PassesThrough(line)) {
        EmitPassedThrough(line, options, out);
        continue;
      }
      allBalanced &= Emit(line, options, out, err);
    }
    if (in.bad()) {
      err << "varnex-cli: cannot read standard input\n";
      return kExitUsage;
    }
  } else {
    for (const std::string& equation : options.equations) {
      if (!out) break;
      allBalanced &= Emit(equation, options, out, err);
    }
  }

  // Output that was lost is a failure, not a result.
  if (!out) {
    err << "varnex-cli: cannot write the output\n";
    return kExitUsage;
  }
  return allBalanced ? kExitBalanced : kExitRejected;
}

}  // namespace varnex::cli
