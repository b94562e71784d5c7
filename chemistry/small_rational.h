// An exact fraction of two 64-bit integers, for the oxidation states of
// ordinary formulas without the cost of arbitrary-precision arithmetic. Any
// result that does not fit sets a flag (SmallRational::Overflowed), and the
// caller then works the term again with BigRational. Internal to the
// chemistry layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <type_traits>

#include "solver/exact_number.h"

namespace varnex::chemistry {

class SmallRational {
 public:
  SmallRational() = default;
  SmallRational(int64_t v) : m_n(v) {}  // NOLINT: whole numbers convert freely
  SmallRational(int64_t n, int64_t d) { Set(n, d); }
  // n/d already in lowest terms with d > 0.
  static SmallRational Normalised(int64_t n, int64_t d) {
    SmallRational r;
    r.m_n = n;
    r.m_d = d;
    return r;
  }

  int64_t numerator() const { return m_n; }
  int64_t denominator() const { return m_d; }
  explicit operator int() const { return static_cast<int>(m_n / m_d); }

  // Whether some result since the last Reset did not fit in 64 bits.
  static bool Overflowed() { return s_overflow; }
  static void Reset() { s_overflow = false; }
  static void MarkOverflow() { s_overflow = true; }

  friend SmallRational operator+(const SmallRational& a, const SmallRational& b) {
    if (a.m_d == 1 && b.m_d == 1) return SmallRational(Add(a.m_n, b.m_n));
    return SmallRational(Add(Mul(a.m_n, b.m_d), Mul(b.m_n, a.m_d)), Mul(a.m_d, b.m_d));
  }
  friend SmallRational operator-(const SmallRational& a, const SmallRational& b) {
    return a + (-b);
  }
  friend SmallRational operator*(const SmallRational& a, const SmallRational& b) {
    if (a.m_d == 1 && b.m_d == 1) return SmallRational(Mul(a.m_n, b.m_n));
    return SmallRational(Mul(a.m_n, b.m_n), Mul(a.m_d, b.m_d));
  }
  friend SmallRational operator/(const SmallRational& a, const SmallRational& b) {
    if (b.m_n == 0) {
      s_overflow = true;
      return SmallRational();
    }
    return SmallRational(Mul(a.m_n, b.m_d), Mul(a.m_d, b.m_n));
  }
  SmallRational operator-() const {
    SmallRational r = *this;
    r.m_n = Mul(r.m_n, -1);
    return r;
  }
  SmallRational& operator+=(const SmallRational& b) { return *this = *this + b; }
  SmallRational& operator-=(const SmallRational& b) { return *this = *this - b; }

  friend bool operator==(const SmallRational& a, const SmallRational& b) {
    return a.m_n == b.m_n && a.m_d == b.m_d;
  }
  friend bool operator<(const SmallRational& a, const SmallRational& b) {
    return Mul(a.m_n, b.m_d) < Mul(b.m_n, a.m_d);
  }
  friend bool operator>(const SmallRational& a, const SmallRational& b) { return b < a; }
  friend bool operator<=(const SmallRational& a, const SmallRational& b) { return !(b < a); }
  friend bool operator>=(const SmallRational& a, const SmallRational& b) { return !(a < b); }

 private:
  static int64_t Add(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) s_overflow = true;
    return r;
  }
  static int64_t Mul(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r)) s_overflow = true;
    return r;
  }
  void Set(int64_t n, int64_t d) {
    if (d == 0 || d == INT64_MIN || n == INT64_MIN) {
      s_overflow = true;
      return;
    }
    if (d < 0) n = -n, d = -d;
    const int64_t g = std::gcd(n, d);
    m_n = n / g;
    m_d = d / g;
  }

  int64_t m_n = 0;
  int64_t m_d = 1;
  static inline thread_local bool s_overflow = false;
};

using varnex::Denominator;
using varnex::Numerator;
inline int64_t Numerator(const SmallRational& v) { return v.numerator(); }
inline int64_t Denominator(const SmallRational& v) { return v.denominator(); }

// The value of a whole number when it fits in 64 bits (INT64_MIN excluded),
// read from its limbs: no arithmetic and no copy.
template <class Backend>
bool BackendToInt64(const Backend& b, int64_t* out) {
  using Limb = std::remove_cvref_t<decltype(*b.limbs())>;
  if (size_t(b.size()) * sizeof(Limb) > sizeof(uint64_t)) return false;
  uint64_t magnitude = 0;
  if constexpr (sizeof(Limb) >= sizeof(uint64_t)) {
    magnitude = b.limbs()[0];
  } else {
    for (unsigned i = b.size(); i-- > 0;) {
      magnitude = (magnitude << (8 * sizeof(Limb))) | b.limbs()[i];
    }
  }
  if (magnitude > uint64_t(INT64_MAX)) return false;
  *out = b.sign() ? -int64_t(magnitude) : int64_t(magnitude);
  return true;
}

inline bool ToInt64(const BigInt& v, int64_t* out) { return BackendToInt64(v.backend(), out); }

// Whole numbers for code written once over its numbers and run first on
// machine words: SmallWholes are 64-bit, any result that does not fit is
// flagged (SmallRational::Overflowed) and the caller works again in
// BigWholes, of any size. The two give the same answers wherever the first
// fits.
struct SmallWholes {
  using Int = SmallRational;  // whole numbers only
  static Int Gcd(const Int& a, const Int& b) {
    const int64_t x = a.numerator(), y = b.numerator();
    if (x == INT64_MIN || y == INT64_MIN) {
      SmallRational::MarkOverflow();
      return 1;
    }
    return std::gcd(x, y);
  }
  // Exact: b divides a.
  static Int Div(const Int& a, const Int& b) {
    const int64_t x = a.numerator(), y = b.numerator();
    if (y == 0 || (x == INT64_MIN && y == -1)) {
      SmallRational::MarkOverflow();
      return 0;
    }
    return x / y;
  }
  static Int Lcm(const Int& a, const Int& b) { return Div(a, Gcd(a, b)) * b; }
  static Int Whole(const BigInt& v) {
    int64_t out = 0;
    if (!ToInt64(v, &out)) SmallRational::MarkOverflow();
    return out;
  }
  static BigInt ToBigInt(const Int& v) { return v.numerator(); }
};

struct BigWholes {
  using Int = BigInt;
  static Int Gcd(const Int& a, const Int& b) { return gcd(a, b); }
  static Int Div(const Int& a, const Int& b) { return a / b; }  // exact
  static Int Lcm(const Int& a, const Int& b) { return boost::multiprecision::lcm(a, b); }
  static Int Whole(const BigInt& v) { return v; }
  static BigInt ToBigInt(const Int& v) { return v; }
};

// The numerator and denominator of a fraction's back end when they fit,
// through whichever accessors this version of Boost offers.
template <class Rational>
bool PartsToInt64(const Rational& v, int64_t* n, int64_t* d) {
  const auto& b = v.backend();
  if constexpr (requires { b.data().numerator().backend(); }) {
    return BackendToInt64(b.data().numerator().backend(), n) &&
           BackendToInt64(b.data().denominator().backend(), d);
  } else if constexpr (requires { b.num(); }) {
    return BackendToInt64(b.num(), n) && BackendToInt64(b.denom(), d);
  } else {
    return ToInt64(Numerator(v), n) && ToInt64(Denominator(v), d);
  }
}

// A fraction as a SmallRational when its numerator and denominator fit.
inline bool ToSmall(const BigRational& v, SmallRational* out) {
  int64_t n = 0, d = 1;
  if (!PartsToInt64(v, &n, &d)) return false;
  *out = SmallRational::Normalised(n, d);
  return true;
}

// a < b, on the machine when both fit in 64 bits (products in 128 bits).
inline bool Less(const BigRational& a, const BigRational& b) {
  int64_t an = 0, ad = 1, bn = 0, bd = 1;
  if (PartsToInt64(a, &an, &ad) && PartsToInt64(b, &bn, &bd)) {
    return static_cast<__int128>(an) * bd < static_cast<__int128>(bn) * ad;
  }
  return a < b;
}

// a == b, on the machine when both fit.
inline bool Equal(const BigRational& a, const BigRational& b) {
  int64_t an = 0, ad = 1, bn = 0, bd = 1;
  if (PartsToInt64(a, &an, &ad) && PartsToInt64(b, &bn, &bd)) return an == bn && ad == bd;
  return a == b;
}

// v == n for a whole number n, without building n as a fraction.
inline bool Equals(const BigRational& v, int64_t n) {
  int64_t vn = 0, vd = 1;
  if (PartsToInt64(v, &vn, &vd)) return vd == 1 && vn == n;
  return v == n;
}

inline BigInt WholeBig(const BigInt& v) { return v; }
inline BigInt WholeBig(const SmallRational& v) { return BigInt(v.numerator()); }
inline BigRational ToBig(const BigRational& v) { return v; }
inline BigRational ToBig(const SmallRational& v) {
  if (v.numerator() == 0) return BigRational();
  return v.denominator() == 1 ? BigRational(v.numerator())
                              : BigRational(BigInt(v.numerator()), BigInt(v.denominator()));
}

}  // namespace varnex::chemistry
