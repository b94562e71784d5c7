// TEMPORARY stand-in for the notation layer's BalanceToJson: today's
// varnex-cli --json line, plus how the text splits into terms and the column
// of the first illegal character, so that the page's rendering has input.
#include <nlohmann/json.hpp>

#include "cli/messages.h"
#include "cli/outcome.h"
#include "cli/output.h"
#include "engine/limits.h"
#include "notation/json_answer.h"

namespace varnex::notation {
namespace {

bool Allowed(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '+' || c == '=' || c == '(' || c == ')';
}

// 1-based column, counted in characters, of the first byte the engine rejects.
int IllegalColumn(std::string_view text) {
  int column = 0;
  for (char c : text) {
    // Continuation bytes of UTF-8 do not start a character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    if (!Allowed(c)) return column;
  }
  return 0;
}

}  // namespace

std::string BalanceToJson(std::string_view equation, Language language, bool /*strict*/) {
  const cli::Messages messages(language == Language::kEnglish ? cli::Language::kEnglish
                                                              : cli::Language::kChinese);
  const cli::Outcome outcome = cli::BalanceEquation(equation);
  nlohmann::ordered_json answer = nlohmann::ordered_json::parse(
      cli::FormatLine(cli::Format::kJson, equation, outcome, messages));
  if (outcome.code == 0) {
    nlohmann::ordered_json terms = nlohmann::ordered_json::array();
    std::string side = "reactant";
    std::string text;
    auto flush = [&] {
      if (!text.empty()) terms.push_back({{"text", text}, {"side", side}});
      text.clear();
    };
    for (char c : equation) {
      if (c == '+' || c == '=') {
        flush();
        if (c == '=') side = "product";
      } else {
        text += c;
      }
    }
    flush();
    answer["terms"] = terms;
    // The engine's result has no charges, so "+" and "=" only separate terms;
    // each term's leading digits are its coefficient.
    nlohmann::ordered_json coefficients = nlohmann::ordered_json::array();
    bool atStart = true;
    std::string digits;
    for (char c : outcome.result) {
      if (c == '+' || c == '=') {
        atStart = true;
      } else if (atStart && c >= '0' && c <= '9') {
        digits += c;
      } else if (atStart) {
        coefficients.push_back(digits.empty() ? "1" : digits);
        digits.clear();
        atStart = false;
      }
    }
    answer["coefficients"] = coefficients;
  } else if (int column = IllegalColumn(equation); column > 0 && outcome.code == kErrIllegalChar) {
    answer["column"] = column;
  }
  return answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace varnex::notation
