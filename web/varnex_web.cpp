// The page's entry into the balancer: C functions that the page calls through
// cwrap. The answers are the JSON objects that varnex-cli --json prints
// (with --medium, and with --formula).
#include <emscripten/emscripten.h>

#include <exception>
#include <string>
#include <string_view>

#include "chemistry/formula_info.h"
#include "chemistry/report.h"

namespace {

// The last answer; its text stays valid until the next call, long enough for
// cwrap to copy it into a JavaScript string.
std::string g_answer;

varnex::notation::Language LanguageOf(int english) {
  return english ? varnex::notation::Language::kEnglish : varnex::notation::Language::kChinese;
}

std::string_view TextOf(const char* text, int length) {
  return std::string_view(text, length > 0 ? size_t(length) : 0);
}

// Out of memory or a fault of ours: the page shows a failure instead of
// stopping with a bare number from the WebAssembly runtime.
constexpr const char* kFailure = R"({"code":-1})";

}  // namespace

extern "C" {

// Balances one equation of length UTF-8 bytes (NUL bytes included, as the
// command line reads them from a line of input). english: 0 for Chinese
// messages, 1 for English; strict: 1 keeps to the strict
// grammar. Returns a JSON object.
EMSCRIPTEN_KEEPALIVE const char* varnex_balance_json(const char* equation, int length, int english,
                                                     int strict) {
  try {
    g_answer = varnex::chemistry::BalanceJson(TextOf(equation, length), LanguageOf(english),
                                              strict != 0, varnex::chemistry::Medium::kNone);
  } catch (const std::exception&) {
    g_answer = kFailure;
  }
  return g_answer.c_str();
}

// The same in a medium: 0 none, 1 acid, 2 base, 3 neutral (varnex-cli
// --medium); the terms the medium added carry "added": true.
EMSCRIPTEN_KEEPALIVE const char* varnex_equation_json(const char* equation, int length, int english,
                                                      int medium) {
  using varnex::chemistry::Medium;
  const Medium media[] = {Medium::kNone, Medium::kAcid, Medium::kBase, Medium::kNeutral};
  try {
    g_answer = varnex::chemistry::BalanceJson(TextOf(equation, length), LanguageOf(english), false,
                                              media[medium >= 0 && medium < 4 ? medium : 0]);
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

}  // extern "C"
