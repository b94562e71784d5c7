// The page's entry into the balancer: C functions that the page calls through
// cwrap. The answer is the same JSON object that varnex-cli --json prints.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>
#include <string_view>

#include "notation/json_answer.h"

namespace {

// The last answer; its text stays valid until the next call, long enough for
// cwrap to copy it into a JavaScript string.
std::string g_answer;

}  // namespace

extern "C" {

// Balances one equation of length UTF-8 bytes (NUL bytes included, as the
// command line reads them from a line of input). english: 0 for Chinese
// messages, 1 for English; strict: 1 keeps to the strict
// grammar. Returns a JSON object.
EMSCRIPTEN_KEEPALIVE const char* varnex_balance_json(const char* equation, int length, int english,
                                                     int strict) {
  using varnex::notation::Language;
  const std::string_view text(equation, length > 0 ? size_t(length) : 0);
  try {
    g_answer = varnex::notation::BalanceToJson(
        text, english ? Language::kEnglish : Language::kChinese, strict != 0);
  } catch (const std::exception&) {
    // Out of memory or a fault of ours: the page shows a failure instead of
    // stopping with a bare number from the WebAssembly runtime.
    g_answer = R"({"code":-1})";
  }
  return g_answer.c_str();
}

}  // extern "C"
