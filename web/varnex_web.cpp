// The page's entry into the balancer: C functions that the page calls through
// Module.textEntry (web/text_entry.js), or through cwrap. The answers are the
// JSON objects that varnex-cli --json prints (with --medium, and with
// --formula).
#include <emscripten/emscripten.h>

#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "chemistry/bridge.h"
#include "chemistry/completion.h"
#include "chemistry/formula_info.h"
#include "chemistry/masses.h"
#include "chemistry/redox.h"
#include "chemistry/report.h"
#include "chemistry/steps.h"
#include "chemistry/teaching_json.h"
#include "chemistry/verdict.h"
#include "notation/json_answer.h"

namespace {

// The last answer; its text stays valid until the next call, long enough for
// the caller to copy it into a JavaScript string.
std::string g_answer;

// Where the caller writes the text of the next call (varnex_input), kept from
// call to call so that no call allocates room for its text.
std::string g_input;

varnex::notation::Language LanguageOf(int english) {
  return english ? varnex::notation::Language::kEnglish : varnex::notation::Language::kChinese;
}

std::string_view TextOf(const char* text, int length) {
  return std::string_view(text, length > 0 ? size_t(length) : 0);
}

// A medium by number: 0 none, 1 acid, 2 base, 3 neutral (varnex-cli
// --medium); any other number is none.
varnex::chemistry::Medium MediumOf(int medium) {
  using varnex::chemistry::Medium;
  static constexpr Medium kMedia[] = {Medium::kNone, Medium::kAcid, Medium::kBase,
                                      Medium::kNeutral};
  return kMedia[medium >= 0 && medium <= 3 ? medium : 0];
}

// Out of memory or a fault of ours: the page shows a failure instead of
// stopping with a bare number from the WebAssembly runtime.
constexpr const char* kFailure = R"({"code":-1})";

}  // namespace

extern "C" {

// Room for capacity bytes of text to pass to the functions below, grown when
// needed; it stays in place until a call asks for more. Growing it may grow
// the WebAssembly memory, replacing the caller's views of it.
EMSCRIPTEN_KEEPALIVE char* varnex_input(int capacity) {
  if (capacity > 0 && size_t(capacity) > g_input.size()) g_input.resize(size_t(capacity));
  return g_input.data();
}

// The length in bytes of the last answer, so that the caller reads exactly
// that many bytes from the pointer it returned, without looking for its end.
EMSCRIPTEN_KEEPALIVE int varnex_answer_length() { return int(g_answer.size()); }

// Balances one equation of length UTF-8 bytes (NUL bytes included, as the
// command line reads them from a line of input). english: 0 for Chinese
// messages, 1 for English; strict: 1 keeps to the strict
// grammar. Returns a JSON object.
EMSCRIPTEN_KEEPALIVE const char* varnex_balance_json(const char* equation, int length, int english,
                                                     int strict) {
  try {
    g_answer.clear();
    varnex::chemistry::AppendBalanceJson(TextOf(equation, length), LanguageOf(english), strict != 0,
                                         varnex::chemistry::Medium::kNone, &g_answer);
  } catch (const std::exception&) {
    g_answer = kFailure;
  }
  return g_answer.c_str();
}

// The same in a medium: 0 none, 1 acid, 2 base, 3 neutral (varnex-cli
// --medium); the terms the medium added carry "added": true.
EMSCRIPTEN_KEEPALIVE const char* varnex_equation_json(const char* equation, int length, int english,
                                                      int medium) {
  try {
    g_answer.clear();
    varnex::chemistry::AppendBalanceJson(TextOf(equation, length), LanguageOf(english), false,
                                         MediumOf(medium), &g_answer);
  } catch (const std::exception&) {
    g_answer = kFailure;
  }
  return g_answer.c_str();
}

// One formula's atoms, charge, oxidation states and masses (varnex-cli
// --formula --json).
EMSCRIPTEN_KEEPALIVE const char* varnex_formula_json(const char* formula, int length, int english) {
  try {
    g_answer = varnex::chemistry::FormulaJson(
        varnex::chemistry::DescribeFormula(TextOf(formula, length)), LanguageOf(english));
  } catch (const std::exception&) {
    g_answer = kFailure;
  }
  return g_answer.c_str();
}

// The answer with everything the page's teaching views show at once:
// oxidation states and the redox analysis, "check" (the verdict on typed
// coefficients), "masses" and "masses_iupac" (化学方程式计算) and "bridge"
// (the electron-transfer diagram). The working, folded on the page until
// opened, comes from varnex_steps_json. medium: 0 none, 1 acid, 2 base,
// 3 neutral, completing the equation in that medium.
EMSCRIPTEN_KEEPALIVE const char* varnex_teach_json(const char* equation, int length, int english,
                                                   int medium) {
  namespace chemistry = varnex::chemistry;
  try {
    // The same answer and explanation as varnex-cli --json (with --medium).
    const chemistry::Completion completion =
        chemistry::AnswerEquation(TextOf(equation, length), false, MediumOf(medium));
    const varnex::notation::Language language = LanguageOf(english);
    const varnex::notation::Answer& answer = completion.answer;
    g_answer = chemistry::EquationJson(completion, language);
    const chemistry::TypedCheck check = chemistry::CheckTypedCoefficients(answer);
    chemistry::AddJsonField("check", chemistry::CheckJson(check), &g_answer);
    chemistry::AddJsonField("check_text",
                            nlohmann::json(chemistry::VerdictText(check, answer, language))
                                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                            &g_answer);
    if (answer.code == 0) {
      chemistry::AddJsonField(
          "masses",
          chemistry::MassesJson(answer, chemistry::Masses(answer, chemistry::MassTable::kTextbook)),
          &g_answer);
      chemistry::AddJsonField(
          "masses_iupac",
          chemistry::MassesJson(answer, chemistry::Masses(answer, chemistry::MassTable::kIupac)),
          &g_answer);
      chemistry::AddJsonField("bridge", chemistry::BridgeJson(answer), &g_answer);
    }
  } catch (const std::exception&) {
    g_answer = kFailure;
  }
  return g_answer.c_str();
}

// The working of the same answer, step by step, by each method that applies:
// {"steps": [{"method": …, "lines": […]}, …]}, empty when the equation has no
// balancing. Arguments as for varnex_teach_json.
EMSCRIPTEN_KEEPALIVE const char* varnex_steps_json(const char* equation, int length, int english,
                                                   int medium) {
  namespace chemistry = varnex::chemistry;
  try {
    const chemistry::Completion completion =
        chemistry::AnswerEquation(TextOf(equation, length), false, MediumOf(medium));
    g_answer = "{}";
    if (completion.answer.code == 0) {
      chemistry::AddJsonField(
          "steps", chemistry::StepsJson(chemistry::Steps(completion.answer, LanguageOf(english))),
          &g_answer);
    }
  } catch (const std::exception&) {
    g_answer = kFailure;
  }
  return g_answer.c_str();
}

}  // extern "C"
