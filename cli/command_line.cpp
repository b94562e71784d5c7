#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chemistry/masses.h"
#include "cli/exit_status.h"

namespace varnex::cli {
namespace {

// The texts of --help, in Chinese (the default) and English, chosen by
// --lang before the command line is parsed.
struct HelpTexts {
  const char* description;
  const char* footer;
  const char* lang;
  const char* json;
  const char* strict;
  const char* explain;
  const char* medium;
  const char* formula;
  const char* check;
  const char* steps;
  const char* masses;
  const char* given;
  const char* iupac;
  const char* jobs;
  const char* help;
  const char* version;
  const char* usage;
  const char* options;
  const char* equation;
};

constexpr HelpTexts kEnglish = {
    "Balances chemical equations: prints each equation with its coefficients, or the reason it "
    "cannot be balanced, one line per equation.",
    "EQUATION is a text such as H2+O2=H2O or 'MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O'. With "
    "no EQUATION, or the single \"-\", equations are read one per line from standard input; "
    "there, except with --strict, an empty line or a line starting with # is passed through.\n"
    "\n"
    "Exit status: 0 when every equation balanced, 1 when any was rejected, 2 for a usage error.",
    "Language of the messages, warnings and this help: zh (default) or en",
    "Print one JSON object per equation instead of plain text",
    "The strict grammar: no spaces, ions, states or typed coefficients",
    "After each answer, lines that explain it, indented by two spaces",
    "Complete each equation in acid, base or neutral solution: add H^+ (OH^-) and H2O where "
    "the balancing needs them",
    "Each argument or line is one formula: its atoms, charge, oxidation states and masses",
    "Worksheet mode: say whether each line's typed coefficients are correct, balanced but not in "
    "lowest terms, or which elements are off; then a summary line. Exit status 0 when all are "
    "correct, 1 otherwise, 2 when a line cannot be read",
    "After each answer, the working step by step",
    "After each answer, each substance's relative formula mass times its coefficient",
    "A mass or amount of one substance, e.g. 'KMnO4=31.6g' or 'KMnO4=0.2mol': the mass and "
    "amount of every other substance follow",
    "Masses with the IUPAC standard atomic weights instead of the textbook's",
    "Balance the lines waiting on standard input on N threads (default 1); the answers keep "
    "the input's order",
    "Print this help message and exit",
    "Display program version information and exit",
    "Usage",
    "OPTIONS",
    "EQUATION",
};

constexpr HelpTexts kChinese = {
    "配平化学方程式：每个方程式输出一行，写出配平后的方程式或不能配平的原因。",
    "方程式例如 H2+O2=H2O 或 'MnO4^- + Fe^2+ + H^+ -> Mn^2+ + Fe^3+ + H2O'。"
    "没有给出方程式或只给出 \"-\" 时，从标准输入每行读一个方程式；"
    "此时（--strict 除外）空行和以 # 开头的行原样输出。\n"
    "\n"
    "退出状态：全部配平为 0，有方程式被拒绝为 1，用法错误为 2。",
    "消息、警告和本帮助的语言：zh（默认）或 en",
    "每个方程式输出一个 JSON 对象，而不是纯文本",
    "严格语法：不允许空格、离子、状态和已写的系数",
    "在每个答案后输出解释，每行缩进两个空格",
    "在酸性(acid)、碱性(base)或中性(neutral)溶液中补全方程式：按配平需要加入 H^+（OH^-）和 H2O",
    "每个参数或每行是一个化学式：输出原子数、电荷、化合价和相对分子质量",
    "批改模式：逐行判断所写的系数是否正确、已配平但不是最简整数比，或哪些元素不守恒；"
    "最后输出一行统计。全部正确时退出状态为 0，否则为 1，有无法读懂的行时为 2",
    "在每个答案后输出逐步的配平过程",
    "在每个答案后输出每种物质的相对分子质量乘以其系数",
    "已知一种物质的质量或物质的量，例如 'KMnO4=31.6g' 或 'KMnO4=0.2mol'："
    "算出其他每种物质的质量和物质的量",
    "用 IUPAC 标准原子量代替课本中的相对原子质量",
    "用 N 个线程同时配平标准输入中已读到的各行（默认 1 个）；答案仍按输入的顺序输出",
    "显示本帮助并退出",
    "显示版本并退出",
    "用法",
    "选项",
    "方程式",
};

// The language --lang asks for, looked up before parsing so that --help is
// written in it.
const HelpTexts& TextsFor(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if ((arg == "--lang" && i + 1 < argc && std::string_view(argv[i + 1]) == "en") ||
        arg == "--lang=en") {
      return kEnglish;
    }
  }
  return kChinese;
}

// The equations are not a declared positional (see TakeEquations), so the
// usage line names them itself.
class UsageFormatter : public CLI::Formatter {
 public:
  explicit UsageFormatter(const HelpTexts& texts) : m_texts(texts) {
    label("Usage", texts.usage);
    label("OPTIONS", texts.options);
  }
  std::string make_usage(const CLI::App* app, std::string name) const override {
    std::string usage = CLI::Formatter::make_usage(app, std::move(name));
    usage.insert(usage.find_last_not_of('\n') + 1, std::string(" [") + m_texts.equation + "...]");
    return usage;
  }

 private:
  const HelpTexts& m_texts;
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
  const HelpTexts& texts = TextsFor(argc, argv);
  CLI::App app{texts.description, "varnex-cli"};
  app.formatter(std::make_shared<UsageFormatter>(texts));
  app.option_defaults()->group(texts.options);
  app.set_help_flag("-h,--help", texts.help);
  app.footer(texts.footer);
  app.set_version_flag("--version", "varnex-cli " VARNEX_VERSION, texts.version);
  std::string lang = "zh";
  app.add_option("--lang", lang, texts.lang)->check(CLI::IsMember({"zh", "en"}));
  bool json = false;
  app.add_flag("--json", json, texts.json);
  bool strict = false;
  app.add_flag("--strict", strict, texts.strict);
  bool explain = false;
  app.add_flag("--explain", explain, texts.explain);
  std::string medium;
  CLI::Option* mediumOption = app.add_option("--medium", medium, texts.medium)
                                  ->check(CLI::IsMember({"acid", "base", "neutral"}));
  bool formula = false;
  CLI::Option* formulaOption = app.add_flag("--formula", formula, texts.formula);
  mediumOption->excludes(formulaOption);
  app.get_option("--strict")->excludes(mediumOption);
  bool check = false;
  app.add_flag("--check", check, texts.check);
  bool steps = false;
  app.add_flag("--steps", steps, texts.steps);
  bool masses = false;
  app.add_flag("--masses", masses, texts.masses);
  std::string given;
  app.add_option("--given", given, texts.given);
  bool iupac = false;
  app.add_flag("--iupac", iupac, texts.iupac);
  int jobs = 1;
  app.add_option("--jobs", jobs, texts.jobs)
      ->check(CLI::Range(1, 256).description(""))
      ->type_name("N");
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
  options.formula = formula;
  if (!medium.empty()) chemistry::ParseMedium(medium, &options.medium);
  options.check = check;
  options.steps = steps;
  options.masses = masses || !given.empty();
  options.given = given;
  if (chemistry::Given parsed; !given.empty() && !chemistry::ParseGiven(given, &parsed)) {
    err << (options.language == Language::kEnglish
                ? "varnex-cli: --given: expected FORMULA=MASSg or FORMULA=AMOUNTmol, such as "
                  "KMnO4=31.6g\n"
                : "varnex-cli: --given：应写成 化学式=质量g 或 化学式=物质的量mol，例如 "
                  "KMnO4=31.6g\n");
    return kExitUsage;
  }
  options.iupac = iupac;
  options.jobs = jobs;
  return std::nullopt;
}

}  // namespace varnex::cli
