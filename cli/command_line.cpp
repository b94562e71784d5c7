#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace varnex::cli {
namespace {

constexpr const char* kDescription =
    "Balances chemical equations: prints each equation with its coefficients, or the reason it "
    "cannot be balanced, one line per equation.";

constexpr const char* kFooter =
    "EQUATION is a text such as H2+O2=H2O or 'MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O'. With "
    "no EQUATION, or the single \"-\", equations are read one per line from standard input; "
    "there, except with --strict, an empty line or a line starting with # is passed through.\n"
    "\n"
    "Exit status: 0 when every equation balanced, 1 when any was rejected, 2 for a usage error.";

// The equations are not a declared positional (see TakeEquations), so the
// usage line names them itself.
class UsageFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::string usage = CLI::Formatter::make_usage(app, std::move(name));
    usage.insert(usage.find_last_not_of('\n') + 1, " [EQUATION...]");
    return usage;
  }
};

// Splits the arguments CLI11 left over, in their order, into equations and
// unknown options; throws CLI::ExtrasError for the latter. CLI11 unpacks an
// argument such as "[H2]" that fills a declared list, but keeps left-over
// arguments as typed; its "--" marker is among them.
std::vector<std::string> TakeEquations(std::vector<std::string> rest) {
  std::vector<std::string> equations;
  std::vector<std::string> unknown;
  bool optionsEnded = false;
  for (std::string& arg : rest) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
      unknown.push_back(std::move(arg));
    } else {
      equations.push_back(std::move(arg));
    }
  }
  // ExtrasError lists its arguments from last to first.
  std::reverse(unknown.begin(), unknown.end());
  if (!unknown.empty()) throw CLI::ExtrasError(unknown);
  return equations;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::ostream& out, std::ostream& err) {
  CLI::App app{kDescription, "varnex-cli"};
  app.formatter(std::make_shared<UsageFormatter>());
  app.footer(kFooter);
  app.set_version_flag("--version", "varnex-cli " VARNEX_VERSION);
  std::string lang = "zh";
  app.add_option("--lang", lang, "Language of the error messages: zh (default) or en")
      ->check(CLI::IsMember({"zh", "en"}));
  bool json = false;
  app.add_flag("--json", json, "Print one JSON object per equation instead of plain text");
  bool strict = false;
  app.add_flag("--strict", strict,
               "The strict grammar: no spaces, ions, states or typed coefficients");
  bool explain = false;
  app.add_flag("--explain", explain,
               "After each answer, lines that explain it, indented by two spaces");
  app.allow_extras();

  try {
    app.parse(argc, argv);
    options.equations = TakeEquations(app.remaining());
  } catch (const CLI::ParseError& e) {
    // Help and version are "errors" with status 0; only a real error is a usage error.
    return app.exit(e, out, err) == 0 ? kExitBalanced : kExitUsage;
  }
  options.language = lang == "en" ? Language::kEnglish : Language::kChinese;
  options.format = json ? Format::kJson : Format::kPlain;
  options.strict = strict;
  options.explain = explain;
  return std::nullopt;
}

}  // namespace varnex::cli
