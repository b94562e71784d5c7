#include "cli/run.h"

#include <exception>
#include <optional>

#include "cli/exit_status.h"
#include "cli/line_reader.h"
#include "cli/outcome.h"

namespace varnex::cli {
namespace {

bool ReadsStandardInput(const Options& options) {
  return options.equations.empty() ||
         (options.equations.size() == 1 && options.equations.front() == "-");
}

// Balances one equation and writes its line at once: a person at a terminal
// sees each answer before typing the next line, and a slow equation does not
// hold back the answers before it. Returns false when it was rejected.
bool Emit(std::string_view equation, const Options& options, const Messages& messages,
          std::ostream& out) {
  Outcome outcome = BalanceEquation(equation);
  out << FormatLine(options.format, equation, outcome, messages) << '\n';
  out.flush();
  return outcome.code == 0;
}

}  // namespace

int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  std::optional<Messages> messages;
  try {
    messages.emplace(options.language);
  } catch (const std::exception& e) {
    err << "varnex-cli: " << e.what() << '\n';
    return kExitUsage;
  }

  bool allBalanced = true;
  if (ReadsStandardInput(options)) {
    std::string line;
    while (out && ReadLine(in, line)) {
      allBalanced &= Emit(line, options, *messages, out);
    }
    if (in.bad()) {
      err << "varnex-cli: cannot read standard input\n";
      return kExitUsage;
    }
  } else {
    for (const std::string& equation : options.equations) {
      if (!out) break;
      allBalanced &= Emit(equation, options, *messages, out);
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
