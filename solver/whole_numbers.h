// Whole-number helpers shared by the search and the linear algebra, written
// once for each integer width they compute in (int64_t, __int128 where a
// bound shows 64 bits may not be enough, and numbers of any size).
#pragma once

#include <cstdint>

#include "solver/exact_number.h"

namespace varnex {

// Greatest common divisor of |a| and |b|; 0 only when both are 0.
template <typename Int>
constexpr Int GcdOf(Int a, Int b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    const Int r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// The same for 64 bits by the binary method, without division. REQUIRES:
// neither value is INT64_MIN.
template <>
constexpr int64_t GcdOf(int64_t a, int64_t b) {
  uint64_t u = uint64_t(a < 0 ? -a : a), v = uint64_t(b < 0 ? -b : b);
  if (u == 0) return int64_t(v);
  if (v == 0) return int64_t(u);
  const int shift = __builtin_ctzll(u | v);
  u >>= __builtin_ctzll(u);
  do {
    v >>= __builtin_ctzll(v);
    if (u > v) {
      const uint64_t t = u;
      u = v;
      v = t;
    }
    v -= u;
  } while (v != 0);
  return int64_t(u << shift);
}

// The same for numbers of any size; fast when one is much shorter.
BigInt GcdOf(BigInt a, BigInt b);

// a modulo m in 0..m-1, for m > 0.
template <typename Int>
constexpr Int Mod(Int a, Int m) {
  const Int r = a % m;
  return r < 0 ? r + m : r;
}

// a - b modulo m, for a and b in 0..m-1: no division.
template <typename Int>
constexpr Int SubtractMod(Int a, Int b, Int m) {
  return a < b ? a - b + m : a - b;
}

// Rounded towards minus and plus infinity, for b > 0.
template <typename Int>
constexpr Int FloorDiv(Int a, Int b) {
  const Int q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
template <typename Int>
constexpr Int CeilDiv(Int a, Int b) {
  const Int q = a / b;
  return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The inverse of a modulo m, for gcd(a, m) = 1.
template <typename Int>
constexpr Int Inverse(Int a, Int m) {
  Int r0 = m, r1 = Mod(a, m), s0 = 0, s1 = 1;
  while (r1 != 0) {
    const Int q = r0 / r1;
    const Int r2 = r0 - q * r1;
    r0 = r1;
    r1 = r2;
    const Int s2 = s0 - q * s1;
    s0 = s1;
    s1 = s2;
  }
  return Mod(s0, m);
}

}  // namespace varnex
