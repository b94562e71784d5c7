// Whole numbers in decimal: the one writer of digits, for machine words and
// for numbers of any size. (Boost's own str() trips a false -Wrestrict
// warning of GCC 12 when inlined.)
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

#include "solver/exact_number.h"

namespace varnex {

// Writes a non-negative value in decimal, without leading zeros, with its NUL;
// returns the number of digits. out needs room for 20 characters.
inline int WriteDecimal(int64_t value, char* out) {
  const std::to_chars_result end = std::to_chars(out, out + 19, value);
  *end.ptr = '\0';
  return int(end.ptr - out);
}

// Appends v in decimal, with a minus sign when negative.
void AppendDecimal(int64_t v, std::string* out);
// The same for any size; machine-sized values take the machine path.
void AppendDecimal(const BigInt& v, std::string* out);

// v in decimal, as a string of its own.
std::string Decimal(const BigInt& v);

// Writes Decimal(v) into out with its terminating NUL; false, writing
// nothing, when that needs more than size bytes.
bool WriteDecimal(const BigInt& v, char* out, size_t size);

}  // namespace varnex
