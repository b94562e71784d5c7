// One line of varnex-cli output per equation, in plain text or as JSON.
#pragma once

#include <string>
#include <string_view>

#include "cli/messages.h"
#include "cli/outcome.h"

namespace varnex::cli {

enum class Format { kPlain, kJson };

// The output line for one equation, without the line terminator.
//
// Plain: the balanced equation, or the message of the error code.
// JSON: {"equation":...,"code":0,"result":...} or
// {"equation":...,"code":n,"message":...}. Bytes of the equation that are not
// UTF-8 become U+FFFD, so the line is always valid JSON.
std::string FormatLine(Format format, std::string_view equation, const Outcome& outcome,
                       const Messages& messages);

}  // namespace varnex::cli
