// The answer of one equation as the JSON object that varnex-cli --json prints
// and the web page shows; the fields are listed in README.
#pragma once

#include <string>
#include <string_view>

#include "engine/messages.h"

namespace varnex::notation {

using varnex::Language;

// The JSON object that `varnex-cli --json` prints for one equation (one line,
// no line end), in textbook notation or, with strict, the strict grammar.
std::string BalanceToJson(std::string_view equation, Language language, bool strict);

}  // namespace varnex::notation
