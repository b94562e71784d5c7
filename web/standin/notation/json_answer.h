// TEMPORARY stand-in for the notation layer's notation/json_answer.h, built
// from varnex-cli's pieces until the notation library provides the real one.
// The web build selects it with NOTATION=standin in scripts/build-web.sh.
#pragma once

#include <string>
#include <string_view>

namespace varnex::notation {

enum class Language { kChinese, kEnglish };

// The JSON object that varnex-cli --json prints for one equation (one line,
// no line end), with "terms" and, for an illegal character, "column" added.
std::string BalanceToJson(std::string_view equation, Language language, bool strict);

}  // namespace varnex::notation
