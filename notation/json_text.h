// JSON strings written straight into the caller's buffer, with their escapes
// (whole numbers are written by AppendDecimal of solver/decimal.h).
#pragma once

#include <string>
#include <string_view>

namespace varnex::notation {

// Appends s as a JSON string, quotes included. Runs of bytes that need no
// escape are copied whole; '"', '\\' and control characters are escaped
// (\b \t \n \f \r, else \u00xx); other UTF-8 stays as it is. Bytes that are
// not UTF-8 become U+FFFD, one for each maximal part of a sequence that
// could still have begun a character: "\xE4\xB8A" gives U+FFFD then "A".
void AppendJsonString(std::string_view s, std::string* out);

// The same without the quotes: for a string written in parts.
void AppendJsonChars(std::string_view s, std::string* out);

}  // namespace varnex::notation
