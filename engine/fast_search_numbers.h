// Exact number tools of the fast search: the values a wheel takes in one
// cycle (Progression), a whole-number condition solved for one unknown
// (LinearCongruence), sets of residues modulo a small number moved by a
// pivot's values (residues::Move), and the smallest value that meets a set
// of ranges and congruences (LineSolver).
//
// Contract: plain functions of their arguments, no state of a search; every
// result is exact for the integer type given (int64_t or __int128), as long
// as the caller keeps its numbers within the sizes FitsMachineWords checks
// (engine/fast_search.cpp).
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/limits.h"
#include "engine/search.h"
#include "solver/whole_numbers.h"

namespace varnex::fast {

// The values a wheel takes in one cycle: first, first + step, ..., last.
struct Progression {
  Coefficient first;
  Coefficient step;
  Coefficient last;
  template <typename Int>
  bool Contains(Int v) const {
    return v >= first && v <= last && (step == 1 || Mod<Int>(v - first, step) == 0);
  }
};

// "(a + b x) / den is a whole number congruent to f modulo s" solved for x:
// x = r (mod m1). What depends only on b, den and s is worked out once, so
// that a search which asks it for many a and f divides only a few times.
template <typename Int>
struct LinearCongruence {
  // Left unset until assigned: the search holds tables of these.
  Int den, s, m, g, m1, inverse;

  LinearCongruence() = default;
  LinearCongruence(Int b, Int d, Int step) : den(d), s(step), m(d * step) {
    if (m == 1) {  // every whole x
      g = m1 = 1;
      inverse = 0;
      return;
    }
    const Int bm = Mod<Int>(b, m);
    g = GcdOf<Int>(bm, m);
    m1 = m / g;
    inverse = m1 == 1 ? 0 : Inverse<Int>(bm / g, m1);
  }

  // The residue r for a and f; false when no x satisfies the condition.
  bool Solve(Int a, Int f, Int* r) const {
    if (m == 1) {
      *r = 0;
      return true;
    }
    const Int gamma = Mod<Int>(den * (s == 1 ? 0 : Mod<Int>(f, s)) - a, m);
    if (g == 1) {
      *r = Mod<Int>(gamma * inverse, m1);
      return true;
    }
    if (gamma % g != 0) return false;
    *r = m1 == 1 ? 0 : Mod<Int>((gamma / g) * inverse, m1);
    return true;
  }
};

// Sets of residues modulo a small q (at most 64) as the bits of one word.
namespace residues {

constexpr int kMaxModulus = 64;

// The set moved up by `by`, 0 <= by < q, modulo q.
inline uint64_t Rotate(uint64_t set, int by, int q) {
  if (by == 0) return set;
  const uint64_t mask = q == 64 ? ~uint64_t(0) : (uint64_t(1) << q) - 1;
  return ((set << by) | (set >> (q - by))) & mask;
}

// How one pivot moves residues modulo q: by mu * v for each of its values v,
// which go up by step; what does not change from pass to pass.
struct Move {
  // Left unset until assigned: the search holds tables of these.
  uint32_t q;
  uint32_t mu;      // mu modulo q
  uint32_t d;       // mu * step modulo q
  uint32_t period;  // values after which the moves repeat: q / gcd(d, q)

  Move() = default;
  Move(int64_t m, int64_t step, int modulus)
      : q(uint32_t(modulus)),
        mu(uint32_t(Mod<int64_t>(m, modulus))),
        d(uint32_t(int64_t(mu) * Mod<int64_t>(step, modulus) % modulus)),
        period(uint32_t(modulus / GcdOf<int64_t>(d, modulus))) {}

  // { r + mu * v modulo q : r in set, v in values }.
  uint64_t Spread(uint64_t set, const Progression& values) const {
    if (values.first > values.last || set == 0) return 0;
    const int64_t all = (values.last - values.first) / values.step + 1;
    const uint32_t n = all < int64_t(period) ? uint32_t(all) : period;
    // The union of the set moved by 0, d, ..., (n - 1) d, built from the
    // leading bit of n down: doubling the count of moves, then adding one.
    int bit = 31 - __builtin_clz(n);
    uint64_t out = set;
    uint32_t count = 1;
    while (--bit >= 0) {
      out |= Rotate(out, int(count * d % q), q);
      count *= 2;
      if ((n >> bit) & 1) {
        out = set | Rotate(out, int(d), q);
        ++count;
      }
    }
    return Rotate(out, int(mu * uint32_t(Mod<int64_t>(values.first, q)) % q), q);
  }
};

// Up to two moduli of at most 64 that divide den * step, each a product of
// prime powers, as large as they come: a whole-number condition modulo
// den * step implies one modulo each of them.
inline int SmallModuli(int64_t den, int64_t step, int* moduli) {
  static constexpr int kPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23,
                                    29, 31, 37, 41, 43, 47, 53, 59, 61};
  // Every prime power up to 64, multiplied out in two words: a greatest
  // common divisor with them keeps of den and step only what can matter.
  constexpr int64_t kLow = 64LL * 27 * 25 * 49 * 11 * 13 * 17 * 19 * 23;
  constexpr int64_t kHigh = 29LL * 31 * 37 * 41 * 43 * 47 * 53 * 59 * 61;
  const uint64_t smoothDen = uint64_t(GcdOf<int64_t>(den, kLow) * GcdOf<int64_t>(den, kHigh));
  const uint64_t smoothStep = uint64_t(GcdOf<int64_t>(step, kLow) * GcdOf<int64_t>(step, kHigh));
  if (smoothDen == 1 && smoothStep == 1) return 0;
  int powers[sizeof kPrimes / sizeof kPrimes[0]];
  int count = 0;
  for (const int p : kPrimes) {
    int q = 1;
    uint64_t a = smoothDen, b = smoothStep;
    while (q * p <= kMaxModulus) {
      if (a % p == 0) {
        a /= p;
      } else if (b % p == 0) {
        b /= p;
      } else {
        break;
      }
      q *= p;
    }
    if (q > 1) powers[count++] = q;
  }
  std::sort(powers, powers + count, [](int x, int y) { return x > y; });
  int bins[2] = {1, 1};
  for (int i = 0; i < count; ++i) {
    for (int& bin : bins) {
      if (bin * powers[i] <= kMaxModulus) {
        bin *= powers[i];
        break;
      }
    }
  }
  int n = 0;
  for (const int bin : bins) {
    if (bin > 1) moduli[n++] = bin;
  }
  return n;
}

}  // namespace residues

// Narrows [*from, *to] to the x with den * lo <= a + b x <= den * hi; false
// when b is 0 and a is outside, so that no x is left.
template <typename Int>
inline bool NarrowToRange(Int a, Int b, Int den, Int lo, Int hi, Int* from, Int* to) {
  if (b == 0) return a >= den * lo && a <= den * hi;
  *from = std::max(*from, b > 0 ? CeilDiv<Int>(den * lo - a, b) : CeilDiv<Int>(a - den * hi, -b));
  *to = std::min(*to, b > 0 ? FloorDiv<Int>(den * hi - a, b) : FloorDiv<Int>(a - den * lo, -b));
  return true;
}

// The smallest x in [lo, hi] that satisfies every range and congruence added.
template <typename Int>
class LineSolver {
 public:
  LineSolver(Int lo, Int hi) : lo_(lo), hi_(hi) {}
  bool Feasible() const { return ok_ && lo_ <= hi_; }
  Int Low() const { return lo_; }
  Int High() const { return hi_; }

  // den * lo <= a + b x <= den * hi.
  void Range(Int a, Int b, Int den, Int lo, Int hi) {
    if (!NarrowToRange(a, b, den, lo, hi, &lo_, &hi_)) ok_ = false;
  }

  // (a + b x) / den is a whole number in the cycle.
  void InCycle(Int a, Int b, Int den, const Progression& cycle) {
    Range(a, b, den, cycle.first, cycle.last);
    Congruence(a, b, den, cycle.first, cycle.step);
  }

  // x = r modulo m, for 0 <= r < m; an r below 0 leaves no x.
  void Residue(Int r, Int m) {
    if (r < 0) ok_ = false;
    if (m > 1 && ok_) pending_[count_++] = Pending{0, 1, 1, r, m};
  }

  // (a + b x) / den is a whole number congruent to f modulo s.
  void Congruence(Int a, Int b, Int den, Int f, Int s) {
    if (den == 1 && s == 1) return;  // every whole x satisfies it
    pending_[count_++] = Pending{a, b, den, f, s};
  }

  // Solves the congruences; false when no x is left.
  bool Solve(Int* x) {
    Int rem, mod;
    int k;
    if (!Combine(&rem, &mod, &k)) return false;
    const Int candidate = lo_ + Mod<Int>(rem - lo_, mod);
    if (candidate > hi_ || !Check(k, candidate)) return false;
    *x = candidate;
    return true;
  }

  // Every x that satisfies all ranges and congruences: *first, *first +
  // *mod, ... up to the upper end. False when there is none.
  bool Solutions(Int* first, Int* mod) {
    Int rem, m;
    int k;
    if (!Combine(&rem, &m, &k)) return false;
    const Int candidate = lo_ + Mod<Int>(rem - lo_, m);
    if (candidate > hi_ || !Check(k, candidate)) return false;
    *first = candidate;
    *mod = m;  // when some congruences were left out, m > hi - lo: one x
    return true;
  }

  // How many x satisfy every range and congruence.
  Int Count() {
    Int rem, mod;
    int k;
    if (!Combine(&rem, &mod, &k)) return 0;
    const Int candidate = lo_ + Mod<Int>(rem - lo_, mod);
    if (candidate > hi_) return 0;
    if (k < count_) return Check(k, candidate) ? 1 : 0;  // the only one left
    return (hi_ - candidate) / mod + 1;
  }

 private:
  // Combines the congruences into x = rem (mod mod), from the first on, until
  // all are combined or at most one x is left in range; *k is the first
  // congruence not combined. False when they contradict each other.
  bool Combine(Int* remOut, Int* modOut, int* kOut) {
    if (!Feasible()) return false;
    // The largest modulus first: alone it often leaves at most one x in
    // range, which the others then only have to be checked on.
    int largest = 0;
    for (int i = 1; i < count_; ++i) {
      if (pending_[i].den * pending_[i].s > pending_[largest].den * pending_[largest].s)
        largest = i;
    }
    if (largest > 0) std::swap(pending_[0], pending_[largest]);
    Int rem = 0, mod = 1;
    int k = 0;
    for (; k < count_; ++k) {
      if (mod > hi_ - lo_) break;  // at most one x is left: test it directly
      const Pending& p = pending_[k];
      Int r1, m1;
      if (p.den == 1 && p.b == 1) {
        // Already x = f - a (mod s).
        r1 = Mod<Int>(p.f - p.a, p.s);
        m1 = p.s;
      } else {
        const LinearCongruence<Int> c(p.b, p.den, p.s);
        if (!c.Solve(p.a, p.f, &r1)) return false;
        m1 = c.m1;
      }
      if (mod == 1) {
        rem = r1;
        mod = m1;
        continue;
      }
      // Combine x = rem (mod mod) with x = r1 (mod m1).
      const Int g2 = GcdOf<Int>(mod, m1);
      const Int diff = r1 - rem;
      if (Mod<Int>(diff, g2) != 0) return false;
      const Int m2 = m1 / g2;
      const Int t =
          m2 == 1
              ? 0
              : Mod<Int>(Mod<Int>(diff / g2, m2) * Inverse<Int>(Mod<Int>(mod / g2, m2), m2), m2);
      rem = rem + mod * t;
      mod = mod * m2;
      rem = Mod<Int>(rem, mod);
    }
    *remOut = rem;
    *modOut = mod;
    *kOut = k;
    return true;
  }

  // The congruences from k on hold for x.
  bool Check(int k, Int x) const {
    for (; k < count_; ++k) {
      const Pending& p = pending_[k];
      const Int v = p.a + p.b * x;
      if (Mod<Int>(v, p.den) != 0 || Mod<Int>(v / p.den - p.f, p.s) != 0) return false;
    }
    return true;
  }

  struct Pending {
    Int a, b, den, f, s;
  };
  Int lo_, hi_;
  bool ok_ = true;
  Pending pending_[2 * kMaxTerms];
  int count_ = 0;
};

}  // namespace varnex::fast
