#include "cli/run.h"

#include <nlohmann/json.hpp>

#include "chemistry/formula_info.h"
#include "chemistry/masses.h"
#include "chemistry/report.h"
#include "chemistry/steps.h"
#include "chemistry/teaching_json.h"
#include "chemistry/verdict.h"
#include "cli/exit_status.h"
#include "cli/line_reader.h"
#include "encoding/encoding.h"
#include "notation/answer.h"
#include "notation/answer_text.h"
#include "notation/glyph.h"
#include "notation/json_answer.h"
#include "notation/json_text.h"
#include "notation/texts.h"

namespace varnex::cli {
namespace {

bool ReadsStandardInput(const Options& options) {
  return options.equations.empty() ||
         (options.equations.size() == 1 && options.equations.front() == "-");
}

// A line of a batch that is no equation: empty (or only spaces) or a comment,
// also after a byte-order mark (a file saved by Windows Notepad).
bool PassesThrough(std::string_view line) {
  if (line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == '#';
}

bool IsUtf8(std::string_view text) {
  for (uint32_t p = 0; p < text.size();) {
    const notation::Glyph g = notation::DecodeGlyph(text, p);
    if (g.kind == notation::GlyphKind::kBad) return false;
    p = g.end;
  }
  return true;
}

// The text as UTF-8: as it is when it is UTF-8, else read as GBK (a worksheet
// saved on Chinese Windows) when it is valid GBK, else as it is (the reading
// then names the first byte that is not UTF-8).
std::string_view AsUtf8(std::string_view text, std::string* storage) {
  if (IsUtf8(text)) return text;
  *storage = encoding::GbkToUtf8(text);
  if (storage->find("\xEF\xBF\xBD") != std::string::npos) return text;
  return *storage;
}

// Warnings on standard error for an answer in textbook notation, in the
// chosen language: several independent balancings, and bare signs read by
// their rule. The equation is quoted with its control characters escaped.
// The answers written so far are flushed first, so that where both go to one
// file each warning follows its answer.
void Warn(std::string_view equation, const notation::Answer& answer, Language language,
          std::ostream& out, std::ostream& err) {
  const bool family = answer.code == 0 && answer.dimension > 1;
  const bool ambiguous = answer.reading.ok() && answer.reading.anyAmbiguous;
  if (!family && !ambiguous) return;
  out.flush();
  const bool zh = language == Language::kChinese;
  const std::string shown = notation::Printable(equation);
  if (family) {
    err << "varnex-cli: " << shown << ": "
        << (zh ? "有" + std::to_string(answer.dimension) +
                     "组独立的配平，答案是其中之一（--explain 列出它们）"
               : std::to_string(answer.dimension) +
                     " independent balancings; the answer is one of them (--explain lists them)")
        << '\n';
  }
  if (!ambiguous) return;
  const char* separator = zh ? ": 把" : ": read ";
  err << "varnex-cli: " << shown;
  for (const notation::Term& t : answer.reading.terms) {
    if (!t.ambiguous) continue;
    err << separator << notation::Printable(answer.reading.TermText(t)) << (zh ? "读作" : " as ")
        << notation::DisplayTerm(answer.reading, t);
    separator = zh ? "，把" : ", ";
  }
  err << '\n';
}

void EmitSteps(const notation::Answer& answer, const Options& options, std::ostream& out);

// The masses of an answer as the options ask for them.
chemistry::MassReport MassesOf(const notation::Answer& answer, const Options& options) {
  chemistry::Given given;
  const bool hasGiven = !options.given.empty() && chemistry::ParseGiven(options.given, &given);
  return chemistry::Masses(
      answer, options.iupac ? chemistry::MassTable::kIupac : chemistry::MassTable::kTextbook,
      hasGiven ? &given : nullptr);
}
void WarnTyped(std::string_view equation, const notation::Answer& answer, const Options& options,
               std::ostream& err);

// Balances one equation and writes its line; Run decides when lines are
// flushed. Returns false when it was rejected.
bool Emit(std::string_view typed, const Options& options, std::ostream& out, std::ostream& err) {
  std::string converted;
  const std::string_view equation = options.strict ? typed : AsUtf8(typed, &converted);
  const chemistry::Completion done =
      chemistry::AnswerEquation(equation, options.strict, options.medium);
  const notation::Answer& answer = done.answer;
  if (options.format == Format::kJson) {
    std::string json = chemistry::EquationJson(done, options.language);
    if (options.steps) {
      chemistry::AddJsonField(
          "steps", chemistry::StepsJson(chemistry::Steps(answer, options.language)), &json);
    }
    if (options.masses && answer.code == 0) {
      chemistry::AddJsonField("masses", chemistry::MassesJson(answer, MassesOf(answer, options)),
                              &json);
    }
    out << json << '\n';
  } else if (answer.code == 0 && !options.explain && !options.steps && !options.masses) {
    out << answer.result << '\n';  // the common line needs no texts
  } else {
    const notation::AnswerText text = notation::Describe(answer, options.language);
    out << (answer.code == 0 ? answer.result : text.message) << '\n';
    if (options.explain) {
      for (const std::string& line : chemistry::EquationExplanation(done, options.language)) {
        out << "  " << line << '\n';
      }
    }
    if (options.steps) EmitSteps(answer, options, out);
    if (options.masses) {
      for (const std::string& line :
           chemistry::MassLines(answer, MassesOf(answer, options), options.language)) {
        out << "  " << line << '\n';
      }
    }
  }
  if (!options.strict) Warn(equation, answer, options.language, out, err);
  if (!options.strict && options.format == Format::kPlain && answer.code == 0) {
    WarnTyped(equation, answer, options, err);
  }
  return answer.code == 0;
}

// One formula's information; returns false when it could not be read.
bool EmitFormula(std::string_view typed, const Options& options, std::ostream& out) {
  std::string converted;
  const chemistry::FormulaInfo info = chemistry::DescribeFormula(AsUtf8(typed, &converted));
  if (options.format == Format::kJson) {
    out << chemistry::FormulaJson(info, options.language) << '\n';
  } else {
    for (const std::string& line : chemistry::FormulaLines(info, options.language)) {
      out << line << '\n';
    }
  }
  return info.error.code == 0;
}

// The working of an answer: plain, each method's name and its lines indented.
void EmitSteps(const notation::Answer& answer, const Options& options, std::ostream& out) {
  const bool en = options.language == Language::kEnglish;
  for (const chemistry::StepBlock& block : chemistry::Steps(answer, options.language)) {
    switch (block.method) {
      case chemistry::Method::kAlgebraic:
        out << (en ? "  Algebraic method:\n" : "  待定系数法：\n");
        break;
      case chemistry::Method::kOxidationNumber:
        out << (en ? "  Oxidation-number method:\n" : "  化合价升降法：\n");
        break;
      case chemistry::Method::kHalfReaction:
        out << (en ? "  Half-reaction method:\n" : "  离子-电子法（半反应法）：\n");
        break;
    }
    for (const std::string& line : block.lines) out << "    " << line << '\n';
  }
}

// Says on standard error that the coefficients typed into an equation were
// wrong, since the plain answer replaces them without a word.
void WarnTyped(std::string_view equation, const notation::Answer& answer, const Options& options,
               std::ostream& err) {
  bool typed = false;
  if (answer.reading.ok()) {
    for (const notation::Term& t : answer.reading.terms) typed = typed || t.hasCoefficient;
  }
  if (!typed) return;  // the common line: nothing typed to check
  const chemistry::TypedCheck check = chemistry::CheckTypedCoefficients(answer);
  if (!check.typed || check.verdict == chemistry::Verdict::kCorrect ||
      check.verdict == chemistry::Verdict::kUnreadable) {
    return;
  }
  const bool en = options.language == Language::kEnglish;
  err << "varnex-cli: " << equation
      << (en ? ": the typed coefficients are wrong: " : "：所写的系数有误：")
      << chemistry::VerdictText(check, answer, options.language) << '\n';
}

// One line of a worksheet: the verdict on its typed coefficients.
chemistry::Verdict EmitCheck(std::string_view equation, const Options& options, std::ostream& out) {
  const notation::Answer answer = notation::BalanceNotation(equation, false);
  const chemistry::TypedCheck check = chemistry::CheckTypedCoefficients(answer);
  if (options.format == Format::kJson) {
    std::string json = notation::AnswerToJson(answer, options.language);
    chemistry::AddJsonField("check", chemistry::CheckJson(check), &json);
    if (options.steps) {
      chemistry::AddJsonField(
          "steps", chemistry::StepsJson(chemistry::Steps(answer, options.language)), &json);
    }
    out << json << '\n';
  } else {
    const char* mark = check.verdict == chemistry::Verdict::kCorrect      ? "\u2713"
                       : check.verdict == chemistry::Verdict::kUnreadable ? "?"
                                                                          : "\u2717";
    out << equation << "  " << mark << ' '
        << chemistry::VerdictText(check, answer, options.language) << '\n';
    if (options.steps) EmitSteps(answer, options, out);
  }
  out.flush();
  return check.verdict;
}

// The closing line of a worksheet: 18/20 正确.
void EmitSummary(int correct, int total, const Options& options, std::ostream& out) {
  if (options.format == Format::kJson) {
    out << "{\"summary\":{\"correct\":" << correct << ",\"total\":" << total << "}}\n";
  } else {
    out << correct << '/' << total
        << (options.language == Language::kEnglish ? " correct" : " 正确") << '\n';
  }
  out.flush();
}

// The line of a passed-through line: as it is, or in JSON an object that
// names it.
void EmitPassedThrough(std::string_view line, const Options& options, std::ostream& out) {
  if (options.format == Format::kJson) {
    std::string json = "{\"equation\":";
    notation::AppendJsonString(line, &json);
    json += ",\"skipped\":true}\n";
    out << json;
  } else {
    out << line << '\n';
  }
}

// Flushes out when in has no more input ready, before a read that may wait:
// false when the output is lost.
bool FlushIfIdle(std::istream& in, std::ostream& out) {
  if (in.rdbuf()->in_avail() <= 0) out.flush();
  return bool(out);
}

// Worksheet mode: comments and blank lines kept, a verdict for every other
// line, then the summary. 0 when every line is correct, 1 when one is not,
// 2 when one cannot be read.
int RunCheck(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  int correct = 0, total = 0;
  bool unreadable = false;
  const auto one = [&](std::string_view equation) {
    const chemistry::Verdict v = EmitCheck(equation, options, out);
    ++total;
    correct += v == chemistry::Verdict::kCorrect ? 1 : 0;
    unreadable = unreadable || v == chemistry::Verdict::kUnreadable;
  };
  if (ReadsStandardInput(options)) {
    std::string line, converted;
    while (out && ReadLine(in, line)) {
      const std::string_view text = AsUtf8(line, &converted);
      if (PassesThrough(text)) {
        EmitPassedThrough(text, options, out);
      } else {
        one(text);
      }
    }
    if (in.bad()) {
      err << "varnex-cli: cannot read standard input\n";
      return kExitUsage;
    }
  } else {
    for (const std::string& equation : options.equations) one(equation);
  }
  EmitSummary(correct, total, options, out);
  if (!out) {
    err << "varnex-cli: cannot write the output\n";
    return kExitUsage;
  }
  return unreadable ? kExitUsage : correct == total ? kExitBalanced : kExitRejected;
}

}  // namespace

int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
  if (options.check) return RunCheck(options, in, out, err);

  bool allBalanced = true;
  if (ReadsStandardInput(options)) {
    std::string line;
    std::string converted;
    // Lines are flushed whenever the input has no more lines ready: a person
    // at a terminal, or a program that waits for each answer, sees it before
    // the next line is read, and a file in costs one write per buffer of
    // answers rather than one per line.
    while (FlushIfIdle(in, out) && ReadLine(in, line)) {
      if (!options.strict && PassesThrough(AsUtf8(line, &converted))) {
        EmitPassedThrough(AsUtf8(line, &converted), options, out);
        continue;
      }
      allBalanced &=
          options.formula ? EmitFormula(line, options, out) : Emit(line, options, out, err);
    }
    if (in.bad()) {
      err << "varnex-cli: cannot read standard input\n";
      return kExitUsage;
    }
  } else {
    for (const std::string& equation : options.equations) {
      if (!out) break;
      allBalanced &=
          options.formula ? EmitFormula(equation, options, out) : Emit(equation, options, out, err);
      out.flush();
    }
  }
  out.flush();

  // Output that was lost is a failure, not a result.
  if (!out) {
    err << "varnex-cli: cannot write the output\n";
    return kExitUsage;
  }
  return allBalanced ? kExitBalanced : kExitRejected;
}

}  // namespace varnex::cli
