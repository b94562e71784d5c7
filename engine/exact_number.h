// The exact numbers of the engine's linear algebra: whole numbers and
// fractions of any size. Boost.Multiprecision's own back end is header-only
// and builds for every target (native, WebAssembly, Windows) from Debian
// packages alone; it keeps numbers up to a few machine words inline.
#pragma once

#include <cstddef>

// GCC 12 reports a false "may be used uninitialized" inside cpp_int's inline
// storage when fractions are built from machine integers.
// (Clang has no such warning, and would warn about the unknown name.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/multiprecision/cpp_int.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace varnex {

using BigInt = boost::multiprecision::cpp_int;
using BigRational = boost::multiprecision::cpp_rational;

inline int Sign(const BigInt& v) { return v.sign(); }
inline int Sign(const BigRational& v) { return v.sign(); }
inline BigInt Numerator(const BigRational& v) { return boost::multiprecision::numerator(v); }
inline BigInt Denominator(const BigRational& v) { return boost::multiprecision::denominator(v); }

// Writes v in decimal into out (with its terminating NUL); false, writing
// nothing, when that needs more than size bytes. Allocates nothing for
// numbers that fit the inline storage.
inline bool WriteDecimal(BigInt v, char* out, size_t size) {
  char digits[512];
  size_t n = 0;
  const bool negative = v.sign() < 0;
  if (negative) v = -v;
  do {
    if (n == sizeof digits) return false;
    digits[n++] = char('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v != 0);
  if (n + (negative ? 1 : 0) + 1 > size) return false;
  if (negative) *out++ = '-';
  while (n > 0) *out++ = digits[--n];
  *out = '\0';
  return true;
}

}  // namespace varnex
