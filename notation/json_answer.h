// The answer of one equation as the JSON object that varnex-cli --json prints
// and the web page shows; the fields are listed in README.
#pragma once

#include <string>
#include <string_view>

namespace varnex::notation {

enum class Language { kChinese, kEnglish };

// The JSON object that `varnex-cli --json` prints for one equation (one line,
// no line end), in textbook notation or, with strict, the window's rules.
std::string BalanceToJson(std::string_view equation, Language language, bool strict);

}  // namespace varnex::notation
