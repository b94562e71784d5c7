// The exact numbers of the solver: whole numbers and fractions of any size.
// Boost.Multiprecision's own back end is header-only and builds for every
// target (native, WebAssembly, Windows) from Debian packages alone; it keeps
// numbers up to a few machine words inline.
#pragma once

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

}  // namespace varnex
