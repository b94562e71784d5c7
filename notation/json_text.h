// The two pieces of JSON text every writer needs, written straight into the
// caller's buffer: a string with its escapes, and a whole number of any size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/exact_number.h"

namespace varnex::notation {

// Appends s as a JSON string, quotes included. Runs of bytes that need no
// escape are copied whole; '"', '\\' and control characters are escaped
// (\b \t \n \f \r, else \u00xx); other UTF-8 stays as it is. Bytes that are
// not UTF-8 become U+FFFD, one for each maximal part of a sequence that
// could still have begun a character: "\xE4\xB8A" gives U+FFFD then "A".
void AppendJsonString(std::string_view s, std::string* out);

// Appends v in decimal.
void AppendInteger(int64_t v, std::string* out);
// Appends v in decimal; machine-sized values take the machine path.
void AppendInteger(const BigInt& v, std::string* out);

}  // namespace varnex::notation
