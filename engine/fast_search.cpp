// The band search without the candidates that cannot balance.
//
// Within one pass the odometer is a mixed-radix counter over the free terms
// (the wheels), leftmost slowest. A wheel runs from its step value up to its
// window ("first cycle") until a wheel to its left advances; from then on it
// restarts from its reset value ("later cycles"). A linked product holds its
// start value until a reactant at or before its deriving reactant advances,
// and the derived value afterwards. So every candidate of a pass is fixed by
// the wheel values and by h, the leftmost wheel that has left its start.
//
// Every balancing lies in the null space of the composition matrix. Written
// over pivot coordinates chosen in wheel order, each later coordinate is a
// linear function of the pivots before it: a determined wheel has one value
// to try, and after the last pivot the rest of the candidate follows from one
// number, whose smallest admissible value solves a system of ranges and
// congruences. Before a pivot wheel is turned, the windows of the wheels after
// it, through the same linear functions, bound the values it may take, so
// whole cycles that no later wheel could follow are never entered; and the
// whole-number condition of each later wheel that is not a pivot, taken
// modulo small divisors of its denominator, shows which residues the pivots
// still to turn can reach, so subtrees that can never give a whole number
// there are skipped at once. Where two or three pivots in a row come before
// a determined wheel, that wheel's numerator is stepped by additions over
// their values, and values that lead nowhere are counted, not visited. The
// search walks the wheels depth first in the odometer's order and only
// skips candidates that cannot balance, so the first balanced candidate it
// meets is the odometer's.
//
// The arithmetic is exact in 64 bits whenever the sizes of the pivot form
// and the windows prove it (every equation of ordinary size); otherwise the
// same code runs in 128 bits.
#include <algorithm>

#include "engine/fast_search_budget.h"
#include "engine/search.h"
#include "engine/whole_numbers.h"

namespace varnex {

namespace {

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
bool NarrowToRange(Int a, Int b, Int den, Int lo, Int hi, Int* from, Int* to) {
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

// The tables of the search that do not depend on the integer width.
struct Wheels {
  int count = 0;
  int wheel[kMaxTerms];                // the free terms in index order
  int pivotIndex[kMaxTerms];           // index into form.pivots, -1 for other terms
  int linkedAt[kMaxTerms][kMaxTerms];  // per wheel level: products derived from it
  int linkedCount[kMaxTerms];
  int level[kMaxTerms];       // wheel level of each term, -1 for linked products
  int dependents[kMaxTerms];  // the terms that are not pivots
  int dependentCount = 0;
  // Per pivot: the terms that are not pivots and are read after it is set
  // (wheels at later levels and linked products).
  int later[kMaxTerms][kMaxTerms];
  int64_t laterMu[kMaxTerms][kMaxTerms];  // form.mu[later[i][d]][i], side by side
  int laterCount[kMaxTerms];
  int pivotsThrough[kMaxTerms];  // per level: pivots at that level or before
  // Per level: the products derived from the wheel there accept every value
  // it can take (see Prepare).
  bool linksAcceptAll[kMaxTerms] = {};
  // Per term that is not a pivot: how many pivots its value depends on (one
  // past the last with a coefficient in the pivot form), and the pivot with
  // a coefficient before that last one (-1 when none).
  int readsPivots[kMaxTerms];
  int secondLastPivot[kMaxTerms];
  // Per level: the wheel there is a pivot, the next one the pivot after it
  // (not the last), and the one after that is not a pivot; no products
  // derived from the three refuse a value (see WalkPairs).
  bool pairAt[kMaxTerms] = {};
  // Per level where pairs are walked: how many determined wheels right after
  // the determined one the walk checks before it visits a value; each after
  // the first only where no product derived from the one before it refuses
  // a value.
  int walkChecks[kMaxTerms] = {};
  // Per level where pairs are walked: the wheel after the determined one is
  // pivot k + 2, not the last, followed by a determined wheel, no product
  // derived from either refusing a value: chainGap 1 at pivot k + 1 (see
  // CycleLeadsOn).
  bool chainAt[kMaxTerms] = {};
  // Per level: the wheel there is a pivot, pairs are walked from the next
  // one, the pivot after it; no product derived from it refuses a value (see
  // WalkTriples).
  bool tripleAt[kMaxTerms] = {};
  // Per level: the wheel there is a pivot k followed by `gap` determined
  // wheels, then pivot k + 1, not the last, and another determined wheel, no
  // product derived from those in between or from pivot k + 1 refusing a
  // value; 0 otherwise (see CycleLeadsOn, and Cycle where the gap is 1).
  int chainGap[kMaxTerms] = {};
  // Per level where chainGap is set: the wheels whose numerators
  // CycleLeadsOn follows beyond the two after pivot k, in level order: the
  // determined wheels before pivot k + 1 from the third on, the two wheels
  // after pivot k + 1 (the second -1 where it is not a determined wheel),
  // and so on for pivot k + 2 where chainGap is set at pivot k + 1.
  int chainWheel[kMaxTerms][kMaxTerms];
  int chainParts[kMaxTerms] = {};
  // Per level of a pivot k before the last whose derived products take every
  // value: how many determined wheels follow it that, with their derived
  // products, do not read pivot k, so that they take the same value whatever
  // it is (see FixedWheelRefusing).
  int fixedAfter[kMaxTerms] = {};
  // Per level of a pivot k before the last: no wheel or derived product
  // below it reads pivot k, so that every value it takes leads to the same
  // subtree (see SameSubtrees).
  bool sameBelow[kMaxTerms] = {};
  // The wheels after the last pivot, the narrowest range they give it first:
  // the largest |mu| / den.
  int lineRanges[kMaxTerms];
  int lineRangeCount = 0;

  void Prepare(const LinkTable& links, const PivotForm& form) {
    const int T = links.terms;
    for (int t = 0; t < T; ++t) {
      level[t] = -1;
      pivotIndex[t] = -1;
      if (!links.linked[t]) {
        level[t] = count;
        linkedCount[count] = 0;
        wheel[count++] = t;
      }
    }
    for (int t = 0; t < T; ++t) {
      if (!links.linked[t]) continue;
      // A linked product is derived from the last reactant linked to it.
      int deriving = -1;
      for (int r = 0; r < links.reactants; ++r) {
        if (links.reactantWeight[r][t] > 0) deriving = r;
      }
      const int at = level[deriving];
      linkedAt[at][linkedCount[at]++] = t;
    }
    for (int i = 0; i < form.dimension; ++i) pivotIndex[form.pivots[i]] = i;
    for (int t = 0; t < T; ++t) {
      if (pivotIndex[t] < 0) dependents[dependentCount++] = t;
    }
    for (int i = 0; i < form.dimension; ++i) {
      const int at = level[form.pivots[i]];
      laterCount[i] = 0;
      for (int d = 0; d < dependentCount; ++d) {
        const int j = dependents[d];
        if (level[j] < 0 || level[j] > at) {
          laterMu[i][laterCount[i]] = form.mu[j][i];
          later[i][laterCount[i]++] = j;
        }
      }
    }
    for (int lv = 0; lv < count; ++lv) {
      int n = 0;
      while (n < form.dimension && level[form.pivots[n]] <= lv) ++n;
      pivotsThrough[lv] = n;
    }
    if (form.dimension > 0) {
      const int q = form.dimension - 1;
      auto narrower = [&](int a, int b) {
        const __int128 ma = form.mu[a][q] < 0 ? -form.mu[a][q] : form.mu[a][q];
        const __int128 mb = form.mu[b][q] < 0 ? -form.mu[b][q] : form.mu[b][q];
        return ma * form.den[b] > mb * form.den[a];
      };
      // Inserted in order (a few terms, and no allocation).
      for (int lv = level[form.pivots[q]] + 1; lv < count; ++lv) {
        int i = lineRangeCount++;
        for (; i > 0 && narrower(wheel[lv], lineRanges[i - 1]); --i)
          lineRanges[i] = lineRanges[i - 1];
        lineRanges[i] = wheel[lv];
      }
    }
    // What follows serves the pivots before the last, which solves its line.
    if (form.dimension < 2) return;
    for (int d = 0; d < dependentCount; ++d) {
      const int j = dependents[d];
      readsPivots[j] = 0;
      secondLastPivot[j] = -1;
      for (int i = 0; i < form.dimension; ++i) {
        if (form.mu[j][i] == 0) continue;
        secondLastPivot[j] = readsPivots[j] - 1;
        readsPivots[j] = i + 1;
      }
    }
    // A reactant wheel only takes multiples of its step. A product derived
    // from it that the null space makes exactly pw / rw times the reactant,
    // with rw dividing that step, agrees with the derived value every time.
    for (int lv = 0; lv < count; ++lv) {
      const int r = wheel[lv];
      const int k = pivotIndex[r];
      bool all = r < links.reactants;
      for (int i = 0; i < linkedCount[lv] && all; ++i) {
        const int p = linkedAt[lv][i];
        const int64_t rw = links.reactantWeight[r][p], pw = links.productWeight[r][p];
        all = links.addvalue[r] % rw == 0;
        for (int c = 0; c < form.dimension && all; ++c) {
          // In pivot coordinates the reactant is pivot k itself, or, when it
          // is not a pivot, mu[r] / den[r] of them.
          const int64_t want = k >= 0 ? (c == k ? 1 : 0) : form.mu[r][c];
          const int64_t wantDen = k >= 0 ? 1 : form.den[r];
          // mu[p][c] / den[p] == want / wantDen * pw / rw.
          all = __int128(form.mu[p][c]) * wantDen * rw == __int128(want) * pw * form.den[p];
        }
      }
      linksAcceptAll[lv] = all;
    }
    // From the last level down, so that tripleAt can read pairAt.
    for (int lv = count - 3; lv >= 0; --lv) {
      const int k = pivotIndex[wheel[lv]];
      // Pivot k + i at level lv + i, not the last pivot.
      // Pivot k + d at level lv + i, not the last pivot.
      auto pivot = [&](int i, int d) {
        return k >= 0 && lv + i < count && pivotIndex[wheel[lv + i]] == k + d &&
               k + d < form.dimension - 1;
      };
      auto determined = [&](int i) { return DeterminedAt(lv + i) >= 0; };
      pairAt[lv] =
          pivot(1, 1) && determined(2) && TakesAll(lv) && TakesAll(lv + 1) && TakesAll(lv + 2);
      tripleAt[lv] = pivot(1, 1) && pairAt[lv + 1] && TakesAll(lv);
      int gap = 0;
      while (k >= 0 && determined(gap + 1) && TakesAll(lv + gap + 1)) ++gap;
      if (gap > 0 && pivot(gap + 1, 1) && TakesAll(lv + gap + 1) && determined(gap + 2)) {
        const int next = lv + gap + 1;  // pivot k + 1
        chainGap[lv] = gap;
        int n = 0;
        for (int l = lv + 3; l <= lv + gap; ++l) chainWheel[lv][n++] = wheel[l];
        chainWheel[lv][n++] = wheel[next + 1];
        chainWheel[lv][n++] = DeterminedAt(next + 2);
        for (int i = 0; i < chainParts[next]; ++i) chainWheel[lv][n++] = chainWheel[next][i];
        chainParts[lv] = n;
      }
      chainAt[lv] = pairAt[lv] && chainGap[lv + 1] == 1;
      int checks = 0;
      while (pairAt[lv] && DeterminedAt(lv + 3 + checks) >= 0 &&
             (checks == 0 || TakesAll(lv + 2 + checks))) {
        ++checks;
      }
      walkChecks[lv] = checks;
    }
    for (int lv = 0; lv < count; ++lv) {
      const int k = pivotIndex[wheel[lv]];
      if (k < 0 || k == form.dimension - 1) continue;
      // The wheel at level l or a product derived from it reads pivot k
      // (no other pivot does).
      auto reads = [&](int l) {
        bool any = form.mu[wheel[l]][k] != 0;
        for (int i = 0; i < linkedCount[l] && !any; ++i) any = form.mu[linkedAt[l][i]][k] != 0;
        return any;
      };
      int n = 0;
      while (TakesAll(lv) && DeterminedAt(lv + n + 1) >= 0 && !reads(lv + n + 1)) ++n;
      fixedAfter[lv] = n;
      bool same = true;
      for (int l = lv + 1; l < count && same; ++l) same = !reads(l);
      sameBelow[lv] = same;
    }
  }

  // The wheel at level lv when it is there and not a pivot; -1 otherwise.
  int DeterminedAt(int lv) const {
    return lv < count && pivotIndex[wheel[lv]] < 0 ? wheel[lv] : -1;
  }

  // No product derived from the wheel at level lv refuses a value.
  bool TakesAll(int lv) const { return linkedCount[lv] == 0 || linksAcceptAll[lv]; }
};

// Constraint evaluations the bounds may spend on one search, a few
// milliseconds; where they have not settled the search by then, they are not
// cutting enough to pay for themselves, and the search goes on without them.
constexpr uint64_t kBoundWork = 300000;
// Once the bounds have made kBoundProbe evaluations, they stay only while
// the steps they saved the search are at least kBoundYield times that. An
// evaluation costs several divisions, about what eight plain steps cost now
// that runs of values are counted in bulk.
constexpr uint64_t kBoundProbe = 20000;
constexpr uint64_t kBoundYield = 8;
// Lines the search solves before it prepares their conditions.
constexpr int kLinesUnprepared = 16;
// Values of a cycle few enough to check the wheel after the next one by one.
constexpr int kFewValues = 16;
// Questions to CycleLeadsOn before it is judged whether they pay; the
// judgement weighs the recent ones most (the counts are halved every
// kChainProbe questions). Where they do not pay, one in kChainRetry is
// asked all the same, so that a level where they start to pay later in the
// search (in later bands) asks them again.
constexpr uint32_t kChainProbe = 256;
constexpr uint32_t kChainRetry = 16;
// BoundPairs, a few dozen products of 128 bits, is asked at a level while it
// narrows the values there at least once in kPairsYield questions, judged
// after kPairsProbe of them.
constexpr uint32_t kPairsProbe = 32;
constexpr uint32_t kPairsYield = 8;

template <typename Int>
struct Searcher {
  const CChemEquation& eq;
  const LinkTable& links;
  const PivotForm& form;
  const Wheels& w;
  const Pruning pruning;

  // The current pass.
  Progression firstCycle[kMaxTerms];
  Progression laterCycle[kMaxTerms];
  Coefficient x[kMaxTerms];
  // part[k][j]: sum(mu[j][i] * x[pivot i]) over the pivots i < k, for the
  // terms that are not pivots; kept current as pivots are assigned.
  Int part[kMaxTerms + 1][kMaxTerms];
  Int restMin[kMaxTerms][kMaxTerms + 1];  // see SetRests
  Int restMax[kMaxTerms][kMaxTerms + 1];
  uint64_t subtree[kMaxTerms + 1];  // see SetSubtree
  // Per pivot wheel followed by a wheel that is not a pivot: that wheel's
  // whole-number condition solved for the pivot (see NextWheel).
  LinearCongruence<Int> nextWheel[kMaxTerms];
  // And "the pivot's own step times i is a given residue" solved for i,
  // modulo what nextWheel leaves (see AcceptedByNext).
  LinearCongruence<Int> nextStep[kMaxTerms];
  // The wheels that are not pivots and have a whole-number condition, in
  // wheel order, with up to two small moduli of that condition each, and per
  // pass the residues the pivots from k on can reach (see SetResidues).
  bool residuesPrepared = false;  // the lists below filled (first pass with bounds)
  int checked[kMaxTerms];
  int checkedCount = 0;
  int moduli[kMaxTerms][2];
  int moduliCount[kMaxTerms];
  uint64_t reach[kMaxTerms][2][kMaxTerms + 1];
  residues::Move moves[kMaxTerms][2][kMaxTerms];
  // reach[..][k] when pivot k takes the values of its first cycle after its
  // start instead of its later cycle.
  uint64_t reachFromStart[kMaxTerms][2][kMaxTerms];
  // Per wheel that is not a pivot: its whole-number condition solved for
  // the last pivot it reads (see Settled); made with the residue tables.
  LinearCongruence<Int> lastReader[kMaxTerms];
  Progression reachCycle[kMaxTerms];       // per pivot: its later cycle when reach was made
  Progression reachFirstCycle[kMaxTerms];  // and its first cycle
  // The whole-number conditions of the wheels after the last pivot and of
  // the products derived from them, solved for the last pivot.
  LinearCongruence<Int> lineWheel[kMaxTerms];
  LinearCongruence<Int> lineLinked[kMaxTerms];
  int lines = 0;  // lines solved so far
  // Per level where WalkPairs runs: what it steps by, worked out once a pass.
  struct PairWalk {
    int pass = -1;  // the pass it was worked out for
    Int n, modulus, target, low, high, byU, byV, residueByU, residueByV;
    Int chainCount;  // values in the cycle of pivot k + 2 (see CycleLeadsOn)
    // i residueByU = d (mod modulus) holds for d a multiple of g, and then
    // exactly for i = (d / g) inverse (mod period).
    Int g, period, inverse;
    // From one of those values to the next: j's numerator.
    Int numeratorStep;
  };
  PairWalk pairWalk[kMaxTerms];
  int pass = 0;
  // Per level: how often CycleLeadsOn was asked on behalf of it, and how
  // often the answer was to visit after all. Where that is three times in
  // four or more, the question costs more than it saves (a "no" saves the
  // visits it answers for, a "visit" repeats the work it did), and is asked
  // only now and then (see kChainRetry), counted by chainSkipped.
  uint32_t chainAsked[kMaxTerms] = {};
  uint32_t chainVisited[kMaxTerms] = {};
  uint32_t chainSkipped[kMaxTerms] = {};
  // Per level: how often BoundPairs was asked, and how often it narrowed
  // the values (see kPairsYield).
  uint32_t pairsAsked[kMaxTerms] = {};
  uint32_t pairsNarrowed[kMaxTerms] = {};
  // All of those conditions with a modulus above 1, and the last pivot's own
  // step, in the order a line combines them (largest modulus first), with
  // what combining each needs worked out once: x = rem (mod `before`), the
  // moduli combined so far, joined with x = r (mod m).
  struct LineCongruence {
    const LinearCongruence<Int>* c;  // nullptr for the own step
    int term;                        // the wheel whose numerator it is on
    bool onWheel;                    // that wheel in its cycle, not a derived product
    Int m;
    Int g, m2, inverse;  // gcd(before, m), m / g, (before / g)^-1 modulo m2
    Int modAfter;        // lcm(before, m)
  };
  LineCongruence lineOrder[2 * kMaxTerms];
  int lineOrderCount = 0;
  int lineCombinable = 0;  // those before the combined modulus outgrows any range
  // Each congruence of the last line solved, kept so that the next line can
  // move its residue by additions (see RunningResidue).
  struct Running {
    int pass = -1;
    bool solvable = false;
    bool stepped = false;  // rStep holds for numerators moving by delta
    Int a = 0, delta = 0, r = 0, rStep = 0;
  };
  Running running[2 * kMaxTerms];
  Int firstValue = 0, firstResidue = 0;  // a line's first value modulo lineOrder[0].m
  // Constraints and residue sets the bounds have evaluated; past kBoundWork,
  // or once they save too few steps for it (kBoundYield), the bounds are
  // dropped for the rest of the search, which then runs as without them.
  uint64_t boundWork = 0;
  uint64_t saved = 0;        // steps of the search without bounds that they ruled out
  bool boundsReady = false;  // SetRests and SetSubtree done for this pass
  fast::StepBudget budget;   // every step is spent through budget.Spend
  // Complete candidates checked so far (see SameSubtrees).
  uint64_t leaves = 0;
  uint64_t paths[int(SearchPath::kCount)] = {};  // how often each path was taken

  void Took(SearchPath path) { ++paths[int(path)]; }

  Searcher(const CChemEquation& e, const LinkTable& l, const PivotForm& f, const Wheels& ws,
           Pruning p, uint64_t steps)
      : eq(e), links(l), form(f), w(ws), pruning(p), budget(steps) {
    for (int d = 0; d < w.dependentCount; ++d) part[0][w.dependents[d]] = 0;
    for (int lv = 0; lv + 1 < w.count; ++lv) {
      const int k = w.pivotIndex[w.wheel[lv]], j = w.wheel[lv + 1];
      // The last pivot solves its line instead (see SolveLine).
      if (k < 0 || k == form.dimension - 1 || w.pivotIndex[j] >= 0) continue;
      nextWheel[lv] = LinearCongruence<Int>(form.mu[j][k], form.den[j], links.addvalue[j]);
      // "step i = d (mod m1)" for the wheel's own step.
      nextStep[lv] = LinearCongruence<Int>(links.addvalue[w.wheel[lv]], 1, nextWheel[lv].m1);
    }
  }

  // The conditions of SolveLine solved for the last pivot once and for all.
  void PrepareLines() {
    const int q = form.dimension - 1;
    const int from = w.level[form.pivots[q]];
    int n = 0;
    auto add = [&](const LinearCongruence<Int>* c, int t, bool onWheel, Int m) {
      if (m <= 1) return;
      int i = n++;  // inserted in order, largest modulus first
      for (; i > 0 && lineOrder[i - 1].m < m; --i) lineOrder[i] = lineOrder[i - 1];
      lineOrder[i] = LineCongruence{c, t, onWheel, m, 1, 1, 0, m};
    };
    add(nullptr, w.wheel[from], false, links.addvalue[w.wheel[from]]);
    for (int lv = from; lv < w.count; ++lv) {
      const int t = w.wheel[lv];
      lineWheel[t] = LinearCongruence<Int>(form.mu[t][q], form.den[t], links.addvalue[t]);
      if (lv > from) {
        add(&lineWheel[t], t, true, lineWheel[t].m1);
      }
      for (int k = 0; k < w.linkedCount[lv]; ++k) {
        const int p = w.linkedAt[lv][k];
        lineLinked[p] =
            LinearCongruence<Int>(form.mu[t][q], form.den[t], links.reactantWeight[t][p]);
        add(&lineLinked[p], t, false, lineLinked[p].m1);
      }
    }
    lineOrderCount = lineCombinable = n;
    // Every range of a line is narrower than 2^31.
    constexpr Int kWidest = Int(1) << 31;
    Int mod = n > 0 ? lineOrder[0].m : 1;
    for (int i = 1; i < n; ++i) {
      if (mod > kWidest) {
        lineCombinable = i;
        break;
      }
      LineCongruence& e = lineOrder[i];
      e.g = GcdOf<Int>(mod, e.m);
      e.m2 = e.m / e.g;
      e.inverse = e.m2 == 1 ? 0 : Inverse<Int>(Mod<Int>(mod / e.g, e.m2), e.m2);
      mod *= e.m2;
      e.modAfter = mod;
    }
  }

  // Congruence i of lineOrder as x = *r (mod m); false when no x meets it.
  bool LineResidue(int i, Int first, Int* r) const {
    const LineCongruence& e = lineOrder[i];
    if (e.c == nullptr) {
      *r = Mod<Int>(first, e.m);
      return true;
    }
    // The last pivot itself is 0 + 1 * value.
    const Int a = w.pivotIndex[e.term] >= 0 ? 0 : part[form.dimension - 1][e.term];
    return e.c->Solve(a, e.onWheel ? Int(laterCycle[e.term].first) : 0, r);
  }

  // LineResidue(i, first, r), where lines in a row mostly differ by one
  // step of one pivot: when the numerator of congruence i moved by the same
  // amount as between the two lines before, its residue moves by the same
  // amount too, with no division.
  bool RunningResidue(int i, Int first, Int* r) {
    const LineCongruence& e = lineOrder[i];
    Running& run = running[i];
    if (e.c == nullptr) {  // the own step: first modulo m
      if (run.pass != pass || run.a != first) {
        run.pass = pass;
        run.a = first;
        run.r = Mod<Int>(first, e.m);
      }
      *r = run.r;
      return true;
    }
    // On the last pivot itself the numerator is 0 + 1 * value, the same
    // for every line of a pass.
    const Int a = w.pivotIndex[e.term] >= 0 ? 0 : part[form.dimension - 1][e.term];
    const Int delta = a - run.a;
    if (run.pass == pass && delta == run.delta && (run.stepped || StepResidue(e, delta, &run))) {
      run.a = a;
      if (run.solvable) {
        run.r += run.rStep;
        if (run.r >= e.m) run.r -= e.m;
      }
      *r = run.r;
      return run.solvable;
    }
    const bool solvable = LineResidue(i, first, r);
    run.pass = pass;
    run.solvable = solvable;
    run.stepped = false;
    run.a = a;
    run.delta = delta;
    run.r = solvable ? *r : 0;
    return solvable;
  }

  // Sets run->rStep, the move of the residue of congruence e when its
  // numerator moves by delta: r = (gamma / g) inverse (mod m1), where gamma
  // goes down by delta. Only a multiple of g keeps the congruence solvable
  // or not; false for the others.
  static bool StepResidue(const LineCongruence& e, Int delta, Running* run) {
    const Int g = e.c->g;
    if (g != 1 && delta % g != 0) return false;
    run->rStep = Mod<Int>(-Mod<Int>(delta / g, e.m) * e.c->inverse, e.m);
    run->stepped = true;
    return true;
  }

  // The first value of [first, ...] that is r modulo lineOrder[0].m.
  Int FirstFrom(Int first, Int r) {
    const Int m = lineOrder[0].m;
    if (firstValue != first) {
      firstValue = first;
      firstResidue = Mod<Int>(first, m);
    }
    return first + SubtractMod(r, firstResidue, m);
  }

  // The smallest value in [lo, hi] that meets every congruence of lineOrder
  // (x = first of the own step); false when there is none.
  // r0 is the residue of the first congruence (see LineResidue).
  bool SolvePreparedLine(Int first, Int lo, Int hi, Int r0, Int* value) {
    const int n = lineOrderCount;
    Int r[2 * kMaxTerms];
    r[0] = r0;
    for (int i = 1; i < n; ++i) {
      if (!RunningResidue(i, first, &r[i])) return false;
    }
    Int rem = n > 0 ? r[0] : 0, mod = n > 0 ? lineOrder[0].m : 1;
    int i = 1;
    for (; i < lineCombinable && mod <= hi - lo; ++i) {
      const LineCongruence& e = lineOrder[i];
      Int diff = r[i] - rem;
      if (e.g != 1) {
        if (Mod<Int>(diff, e.g) != 0) return false;
        diff /= e.g;
      }
      if (e.m2 != 1) rem += mod * Mod<Int>(Mod<Int>(diff, e.m2) * e.inverse, e.m2);
      mod = e.modAfter;
    }
    // At most one value is left in range: the others are only checked.
    const Int x = lo + Mod<Int>(rem - lo, mod);
    if (x > hi) return false;
    for (; i < n; ++i) {
      if (Mod<Int>(x - r[i], lineOrder[i].m) != 0) return false;
    }
    *value = x;
    return true;
  }

  // For every checked wheel j and small modulus q of it: reach[j][m][k], the
  // residues modulo q of sum(mu[j][i] * x[pivot i]) over the pivots i >= k
  // that j reads, each in its later cycle.
  void SetResidues() {
    if (!residuesPrepared) {
      for (int lv = 0; lv < w.count; ++lv) {
        const int j = w.wheel[lv];
        if (w.pivotIndex[j] >= 0) continue;
        if (w.readsPivots[j] > 0) {
          lastReader[j] = LinearCongruence<Int>(form.mu[j][w.readsPivots[j] - 1], form.den[j],
                                                links.addvalue[j]);
        }
        moduliCount[j] = residues::SmallModuli(form.den[j], links.addvalue[j], moduli[j]);
        if (moduliCount[j] > 0) checked[checkedCount++] = j;
        for (int m = 0; m < moduliCount[j]; ++m) {
          for (int k = 0; k < w.pivotsThrough[lv]; ++k) {
            moves[j][m][k] =
                residues::Move(form.mu[j][k], links.addvalue[form.pivots[k]], moduli[j][m]);
          }
        }
      }
      residuesPrepared = true;
      for (int k = 0; k < form.dimension; ++k) {
        reachCycle[k] = reachFirstCycle[k] = Progression{1, 1, 0};
      }
      for (int c = 0; c < checkedCount; ++c) {
        const int j = checked[c];
        for (int m = 0; m < moduliCount[j]; ++m) reach[j][m][w.pivotsThrough[w.level[j]]] = 1;
      }
    }
    // reach[..][k] depends on the cycles of pivots k on; from one pass to the
    // next only a few windows change.
    int changed = -1, firstChanged = -1;
    for (int k = 0; k < form.dimension; ++k) {
      const Progression& now = laterCycle[form.pivots[k]];
      if (now.first != reachCycle[k].first || now.last != reachCycle[k].last) {
        changed = k;
        reachCycle[k] = now;
      }
      const Progression& first = firstCycle[form.pivots[k]];
      if (first.last != reachFirstCycle[k].last) {
        firstChanged = k;
        reachFirstCycle[k] = first;
      }
    }
    for (int c = 0; c < checkedCount; ++c) {
      const int j = checked[c];
      const int reads = w.pivotsThrough[w.level[j]];
      for (int m = 0; m < moduliCount[j]; ++m) {
        uint64_t* r = reach[j][m];
        uint64_t* f = reachFromStart[j][m];
        for (int k = std::min(std::max(changed, firstChanged), reads - 1); k >= 0; --k) {
          const Progression& own = firstCycle[form.pivots[k]];
          f[k] = moves[j][m][k].Spread(r[k + 1],
                                       Progression{own.first + own.step, own.step, own.last});
          boundWork += 2;
          if (k <= changed) r[k] = moves[j][m][k].Spread(r[k + 1], laterCycle[form.pivots[k]]);
        }
      }
    }
  }

  // False when for some checked wheel after level lv no values of pivot k
  // (those of its first cycle after its start, or those of its later cycle)
  // and of the later pivots meet the wheel's whole-number condition modulo
  // one of its small moduli.
  bool Reachable(int lv, int k, bool fromStart) {
    for (int c = 0; c < checkedCount; ++c) {
      const int j = checked[c];
      if (w.level[j] <= lv) continue;
      boundWork += uint64_t(moduliCount[j]);
      const Int need = Int(form.den[j]) * laterCycle[j].first - part[k][j];
      for (int m = 0; m < moduliCount[j]; ++m) {
        const int q = moduli[j][m];
        const uint64_t set = fromStart ? reachFromStart[j][m][k] : reach[j][m][k];
        if (((set >> int(Mod<Int>(need, q))) & 1) == 0) return false;
      }
    }
    return true;
  }

  // False when a wheel after level lv that is not a pivot cannot be in its
  // later cycle: the pivots before k already fix it, or of the pivots from k
  // on it depends on one only, a later one, and no value of that one's cycle
  // puts it there. Then no value of pivot k and the pivots after it can give
  // a candidate.
  bool Settled(int lv, int k) {
    for (int l = lv + 1; l < w.count; ++l) {
      const int j = w.wheel[l];
      if (w.pivotIndex[j] >= 0 || w.secondLastPivot[j] >= k) continue;
      ++boundWork;
      const int i = w.readsPivots[j] - 1;
      if (i < k) {
        Int v;
        if (!Eval(j, k, &v) || !laterCycle[j].Contains(v)) return false;
      } else if (i > k) {
        const Progression& values = laterCycle[form.pivots[i]];
        const Int a = part[k][j];
        Int lo = values.first, hi = values.last;
        if (!NarrowToRange<Int>(a, form.mu[j][i], form.den[j], laterCycle[j].first,
                                laterCycle[j].last, &lo, &hi) ||
            lo > hi) {
          return false;
        }
        const LinearCongruence<Int>& c = lastReader[j];
        Int r;
        if (!c.Solve(a, laterCycle[j].first, &r)) return false;
        if (values.step == 1) {
          if (c.m1 > 1 && lo + Mod<Int>(r - lo, c.m1) > hi) return false;
        } else {
          LineSolver<Int> line(lo, hi);
          line.Congruence(0, 1, 1, values.first, values.step);
          line.Residue(r, c.m1);
          if (line.Count() == 0) return false;
        }
      }
    }
    return true;
  }

  // Sets pivot k to v and the partial sums that follow from it.
  // Only the terms read later are kept: the others were read already.
  void Assign(int k, Coefficient v) {
    x[form.pivots[k]] = v;
    const int* later = w.later[k];
    const int64_t* mu = w.laterMu[k];
    const Int* from = part[k];
    Int* to = part[k + 1];
    for (int d = 0; d < w.laterCount[k]; ++d) {
      const int j = later[d];
      to[j] = from[j] + Int(mu[d]) * v;
    }
  }

  // The null-space value of term j from the pivots 0..upTo-1; false when it
  // is not a whole number.
  bool Eval(int j, int upTo, Int* value) const {
    const Int sum = part[upTo][j];
    if (form.den[j] == 1) {
      *value = sum;
      return true;
    }
    if (sum % form.den[j] != 0) return false;
    *value = sum / form.den[j];
    return true;
  }

  // The numerator of wheel j over its denominator is a whole number in the
  // wheel's later cycle.
  bool Whole(int j, Int numerator) const {
    return numerator % form.den[j] == 0 && laterCycle[j].Contains(numerator / form.den[j]);
  }

  // Pivots assigned once the wheels up to level lv are.
  int PivotsThrough(int lv) const { return w.pivotsThrough[lv]; }

  void SetWindows(const Coefficient* lower, const Coefficient* upper) {
    ++pass;
    for (int i = 0; i < w.count; ++i) {
      const int t = w.wheel[i];
      const Coefficient a = links.addvalue[t];
      const Coefficient up = upper[t];
      Coefficient last0 = a >= up ? a : a * ((up + a - 1) / a);
      firstCycle[t] = Progression{a, a, last0};
      Coefficient reset = ResetValue(t < links.reactants, a, lower[t]);
      Coefficient last1 = reset >= up ? reset : reset + a * ((up - reset + a - 1) / a);
      laterCycle[t] = Progression{reset, a, last1};
    }
  }

  // Fixes the products derived from the wheel at level lv; false when one of
  // them contradicts the null space.
  bool FixLinked(int lv, bool moved, int pivotsKnown) {
    const int r = w.wheel[lv];
    // Products that take every value of the wheel need no check (not in the
    // reference search).
    const bool check = !moved || !w.linksAcceptAll[lv] || pruning == Pruning::kNone;
    for (int k = 0; k < w.linkedCount[lv]; ++k) {
      const int p = w.linkedAt[lv][k];
      x[p] = moved ? DerivedValue(x[r], links.reactantWeight[r][p], links.productWeight[r][p])
                   : links.addvalue[p];
      Int v;
      if (check && (!Eval(p, pivotsKnown, &v) || v != x[p])) return false;
    }
    return true;
  }

  // Narrows [*lo, *hi], the values pivot k (the wheel at level lv) may take
  // after leaving its start: every later wheel that is not a pivot is a
  // linear function of the pivots and must stay in its window while the
  // later pivots stay in theirs. False when no value is left.
  bool Bound(int lv, int k, Int* lo, Int* hi) {
    for (int l = lv + 1; l < w.count; ++l) {
      const int j = w.wheel[l];
      if (w.pivotIndex[j] >= 0) continue;
      const int64_t* mu = form.mu[j];
      const Int known = part[k][j];
      const Int den = form.den[j];
      const Int low = den * laterCycle[j].first - known - restMax[j][k + 1];
      const Int high = den * laterCycle[j].last - known - restMin[j][k + 1];
      ++boundWork;
      const Int m = mu[k];
      if (m == 0) {
        if (low > 0 || high < 0) return false;
        continue;
      }
      // low <= m * value <= high.
      const Int from = m > 0 ? CeilDiv<Int>(low, m) : CeilDiv<Int>(-high, -m);
      const Int to = m > 0 ? FloorDiv<Int>(high, m) : FloorDiv<Int>(-low, -m);
      if (from > *lo) *lo = from;
      if (to < *hi) *hi = to;
      if (*lo > *hi) return false;
    }
    if constexpr (sizeof(Int) == sizeof(int64_t)) {
      if (k + 1 < form.dimension && PairsPay(lv)) {
        const Int before = *hi - *lo;
        const bool any = BoundPairs(k, lo, hi);
        ++pairsAsked[lv];
        if (!any || *hi - *lo < before) {
          ++pairsNarrowed[lv];
          Took(SearchPath::kPairBound);
        }
        return any;
      }
    }
    return true;
  }

  // Whether Bound still asks BoundPairs at level lv (see kPairsYield).
  bool PairsPay(int lv) const {
    return pairsAsked[lv] < kPairsProbe || kPairsYield * pairsNarrowed[lv] >= pairsAsked[lv];
  }

  // Two wheels after the last pivot each confine it to an interval that
  // moves with pivot k's value v; where the two intervals cannot meet, no
  // value of the last pivot serves, whatever the pivots between take. Each
  // wheel j gives c x_q in [low - a v, high - a v] (c > 0, the pivots
  // between k and q at their extremes); a pair meets only where
  // (c_i a_j - c_j a_i) v <= c_i high_j - c_j low_i. In 128 bits: products
  // of a coefficient and a sum of the pivot form.
  bool BoundPairs(int k, Int* lo, Int* hi) {
    struct Side {
      __int128 c, a, low, high;
    };
    const int q = form.dimension - 1;
    Side sides[kMaxTerms];
    int n = 0;
    for (int i = 0; i < w.lineRangeCount; ++i) {
      const int j = w.lineRanges[i];
      const __int128 c = form.mu[j][q];
      if (c == 0) continue;
      const __int128 den = form.den[j], known = part[k][j];
      const __int128 rMin = restMin[j][k + 1] - restMin[j][q];
      const __int128 rMax = restMax[j][k + 1] - restMax[j][q];
      const __int128 low = den * laterCycle[j].first - known - rMax;
      const __int128 high = den * laterCycle[j].last - known - rMin;
      const __int128 a = form.mu[j][k];
      sides[n++] = c > 0 ? Side{c, a, low, high} : Side{-c, -a, -high, -low};
    }
    // Four pairs checked cost about one evaluation of a bound: with many
    // wheels after the last pivot the pairs cost far more than one bound.
    boundWork += 1 + uint64_t(n) * uint64_t(n > 0 ? n - 1 : 0) / 4;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        if (i == j) continue;
        const Side& u = sides[i];
        const Side& d = sides[j];
        const __int128 g = u.c * d.a - d.c * u.a;
        const __int128 h = u.c * d.high - d.c * u.low;
        // g v <= h; divided out only where that narrows [*lo, *hi].
        if (g > 0 ? h < g * *hi : g < 0 ? h < g * *lo : h < 0) {
          if (g > 0) *hi = Int(FloorDiv<__int128>(h, g));
          if (g < 0) *lo = Int(CeilDiv<__int128>(-h, -g));
          if (g == 0 || *lo > *hi) return false;
        }
      }
    }
    return true;
  }

  // For every wheel j that is not a pivot: the least and greatest value of
  // sum(mu[j][i] * x[pivot i]) over the pivots i >= k in their windows.
  void SetRests() {
    for (int l = 0; l < w.count; ++l) {
      const int j = w.wheel[l];
      if (w.pivotIndex[j] >= 0) continue;
      restMin[j][form.dimension] = restMax[j][form.dimension] = 0;
      for (int i = form.dimension - 1; i >= 0; --i) {
        const Progression& b = laterCycle[form.pivots[i]];
        const Int v1 = Int(form.mu[j][i]) * b.first, v2 = Int(form.mu[j][i]) * b.last;
        restMin[j][i] = restMin[j][i + 1] + std::min(v1, v2);
        restMax[j][i] = restMax[j][i + 1] + std::max(v1, v2);
      }
    }
  }

  // Counts the values of pivot k (the wheel at level lv) that the bounds
  // ruled out against budget.plainLeft: as many steps as the search without
  // the bounds would at least have spent on them. Values that a product derived
  // from the wheel refuses cost that search nothing; where those are not one
  // congruence, nothing is counted.
  void Charge(int lv, int k, const Progression& values) {
    if (budget.plainLeft == 0 || values.first > values.last) return;
    const uint64_t before = budget.plainLeft;
    ChargeSteps(lv, k, values);
    saved += before - budget.plainLeft;
  }

  void ChargeSteps(int lv, int k, const Progression& values) {
    LineSolver<Int> line(values.first, values.last);
    line.Congruence(0, 1, 1, values.first, values.step);
    uint64_t n = uint64_t(Count(values));
    if (!w.TakesAll(lv)) {
      bool none = false;
      for (int i = 0; i < w.linkedCount[lv]; ++i) {
        if (!LinkedCongruence(w.linkedAt[lv][i], w.wheel[lv], k, &line, &none)) return;
      }
      if (none) return;
      n = uint64_t(line.Count());
    }
    const int next = lv + 1;
    if (next == w.count || w.pivotIndex[w.wheel[next]] >= 0) {
      budget.SpendPlain(subtree[next], n);
      return;
    }
    // The next wheel is not a pivot: it depends on pivots 0..k only and
    // refuses most values at once; those it takes lead on, at least to the
    // wheel after it.
    uint64_t taken = 0;
    if (w.TakesAll(next)) {
      NextWheel(lv, k, part[k][w.wheel[next]], &line);
      taken = uint64_t(line.Count());
    }
    budget.SpendPlain(1, n);
    budget.SpendPlain(subtree[next + 1], taken);
  }

  // Keeps on the line the values of pivot k (the wheel at level lv) that put
  // the next wheel, determined by pivots 0..k, in its later cycle; a is the
  // part of its numerator from pivots 0..k-1.
  void NextWheel(int lv, int k, Int a, LineSolver<Int>* line) const {
    const int j = w.wheel[lv + 1];
    line->Range(a, form.mu[j][k], form.den[j], laterCycle[j].first, laterCycle[j].last);
    Int r = -1;
    nextWheel[lv].Solve(a, laterCycle[j].first, &r);
    line->Residue(r, nextWheel[lv].m1);
  }

  // Of the values first, first + mod, ... up to *last of pivot k (the wheel
  // at level lv), those that put the next wheel in its later cycle: *u,
  // *u + *step, ... up to *last. False when there are none. a as for
  // NextWheel.
  bool AcceptedByNext(int lv, int k, Int a, Int first, Int mod, Int* u, Int* step,
                      Int* last) const {
    const int j = w.wheel[lv + 1];
    const LinearCongruence<Int>& c = nextWheel[lv];
    const bool ownStep = mod == links.addvalue[w.wheel[lv]];
    if (mod != 1 && c.m1 != 1 && !ownStep) {
      LineSolver<Int> accepted(first, *last);
      accepted.Congruence(0, 1, 1, first, mod);
      NextWheel(lv, k, a, &accepted);
      return accepted.Solutions(u, step);
    }
    Int lo = first, hi = *last;
    if (!NarrowToRange<Int>(a, form.mu[j][k], form.den[j], laterCycle[j].first, laterCycle[j].last,
                            &lo, &hi) ||
        lo > hi) {
      return false;
    }
    Int r = 0;
    if (!c.Solve(a, laterCycle[j].first, &r)) return false;
    Int u0 = first;  // a value that satisfies the congruence, at most lo
    if (c.m1 == 1) {
      *step = mod;
      if (mod == 1) u0 = lo;
    } else if (mod == 1) {
      u0 = lo + Mod<Int>(r - lo, c.m1);
      *step = c.m1;
    } else {
      // first + mod i = r (mod m1), solved with what the wheel's own step
      // leaves of m1.
      const LinearCongruence<Int>& o = nextStep[lv];
      const Int diff = Mod<Int>(r - first, c.m1);
      if (diff % o.g != 0) return false;
      u0 = first + mod * Mod<Int>((diff / o.g) * o.inverse, o.m1);
      *step = mod * o.m1;
    }
    *u = u0 >= lo ? u0 : u0 + CeilDiv<Int>(lo - u0, *step) * *step;
    *last = hi;
    return *u <= hi;
  }

  // The values of pivot k's cycle that a product derived from its wheel
  // accepts, as a congruence on the line; false when that is not one
  // congruence. The product is (a + b v) / den in the pivot form and
  // (v / rw) * pw derived; when b rw = den pw, with v = rw q + s the two agree
  // exactly when a + b s = 0, whatever q.
  bool LinkedCongruence(int p, int r, int k, LineSolver<Int>* line, bool* none) const {
    const Int a = part[k][p], b = form.mu[p][k], den = form.den[p];
    const Int rw = links.reactantWeight[r][p], pw = links.productWeight[r][p];
    if (b == 0 || b * rw != den * pw) return false;
    if (a % b != 0 || -a / b < 0 || -a / b >= rw) {
      *none = true;
      return true;
    }
    line->Congruence(0, 1, 1, -a / b, rw);
    return true;
  }

  // The cycle of pivot k (the wheel at level lv, its derived products taking
  // every value) without visiting the values that cost the search one step
  // each: where the next wheel is not a pivot, those that put it outside its
  // cycle are counted as the one step each costs there.
  bool Cycle(int lv, int k, const Progression& range) {
    const Int first = range.first, mod = range.step;
    Took(SearchPath::kCycle);
    const bool determined = w.DeterminedAt(lv + 1) >= 0;
    Int u = first, step = mod, last = range.last;
    bool any = true;
    // The values the next wheel accepts, when it is determined: each value it
    // refuses costs one step. When the wheel after it is determined too and
    // nothing derived from the next one can refuse first, those it refuses
    // cost two steps each, and only the values both accept are visited.
    int second = -1;  // the wheel after the next, checked value by value
    // Or, where the solver keeps only the values both accept, the values the
    // next wheel takes.
    Progression accepted{1, 1, 0};
    if (determined) {
      // The values taken are first, first + mod, ...; when that is one value,
      // mod may be large, and stays out of the solver.
      const bool one = mod > range.last - first;
      if (one) last = first;
      any = AcceptedByNext(lv, k, part[k][w.wheel[lv + 1]], first, one ? 1 : mod, &u, &step, &last);
      const int j = lv + 2 < w.count ? w.wheel[lv + 2] : -1;
      if (any && j >= 0 && w.pivotIndex[j] < 0 && w.TakesAll(lv + 1)) {
        // A few values are checked one by one, more through the solver.
        Took(SearchPath::kSecondWheel);
        if ((last - u) / kFewValues < step) {
          second = j;
        } else {
          accepted = Progression{Coefficient(u), Coefficient(step), Coefficient(last)};
          LineSolver<Int> both(u, last);
          both.Congruence(0, 1, 1, u, step);
          both.InCycle(part[k][j], form.mu[j][k], form.den[j], laterCycle[j]);
          any = both.Solutions(&u, &step);
        }
      }
    }
    // The values since `next` that the next wheel takes and the one after it
    // refuses: each costs a second step.
    uint64_t refused = 0;
    // Where pivot k + 1 and a determined wheel follow the next wheel, the
    // values the next wheel takes are counted from the numerators of the two
    // wheels after that pivot (see CycleLeadsOn) where none of its values
    // goes on; `extra` is what they cost since `next` beyond their own step.
    const bool chain = w.chainGap[lv] == 1 && pruning == Pruning::kBounds && !BoundsOn();
    // And where pivot k + 2 follows after determined wheels again, and so
    // on, the values those take are followed into the cycles of pivot k + 2
    // and the pivots after it the same way (see CycleLeadsOn).
    const int parts = chain ? w.chainParts[lv + 2] : 0;
    uint64_t extra = 0;
    Int chainCount = -1;  // values in the cycle of pivot k + 1, once needed
    // Steps for the values taken from next up to before `to`.
    auto cost = [&](Int next, Int to) {
      const Int taken = mod == 1 || to == next ? to - next : (to - next + mod - 1) / mod;
      return uint64_t(taken) + refused + extra + uint64_t(CountIn(accepted, next, to - 1));
    };
    Int next = first;  // the first value taken and not yet accounted for
    if (any) {
      for (; u <= last; u += step) {
        if (second >= 0) {
          const Int v = part[k][second] + Int(form.mu[second][k]) * u;
          if (!Whole(second, v)) {
            ++refused;
            continue;
          }
        }
        if (chain && ChainPays(lv)) {
          const int j1 = w.wheel[lv + 3];
          const int j2 = w.DeterminedAt(lv + 4);
          if (chainCount < 0) chainCount = Int(Count(laterCycle[w.wheel[lv + 2]]));
          const Int a1 = part[k][j1] + Int(form.mu[j1][k]) * u;
          const Int a2 = j2 < 0 ? 0 : part[k][j2] + Int(form.mu[j2][k]) * u;
          uint64_t steps = 0;
          Deeper further;
          for (int i = 0; i < parts; ++i) {
            const int t = w.chainWheel[lv + 2][i];
            further.b[i] = t < 0 ? 0 : part[k][t] + Int(form.mu[t][k]) * u;
          }
          if (!CountedLeadsOn(lv, lv + 2, k + 1, chainCount, a1, a2, &steps, further)) {
            extra += 1 + steps;  // the visit of pivot k + 1 and its cycle
            continue;
          }
        }
        if (!budget.Spend(cost(next, u))) return false;
        refused = 0;
        extra = 0;
        Assign(k, Coefficient(u));
        if (FixLinked(lv, true, k + 1) && Visit(lv + 1, true)) return true;
        if (budget.gaveUp) return false;
        next = u + mod;
      }
    }
    if (determined && next <= range.last) budget.Spend(cost(next, range.last + 1));
    return false;
  }

  // The parts, from the pivots before some pivot k, of the numerators of the
  // wheels Wheels::chainWheel lists for the level of pivot k, 0 for a wheel
  // that is not there (see CycleLeadsOn).
  struct Deeper {
    Int b[kMaxTerms];
  };

  // Whether the walk or cycle at level lv still asks CycleLeadsOn.
  bool ChainPays(int lv) {
    if (chainAsked[lv] < kChainProbe || 4 * chainVisited[lv] < 3 * chainAsked[lv]) return true;
    return ++chainSkipped[lv] % kChainRetry == 0;
  }

  // CycleLeadsOn asked on behalf of level `from`, counted for ChainPays.
  bool CountedLeadsOn(int from, int lv, int k, Int n, Int a1, Int a2, uint64_t* steps,
                      const Deeper& deeper) {
    const bool on = CycleLeadsOn(lv, k, n, a1, a2, steps, &deeper);
    if (!on) Took(from == lv - 2 ? SearchPath::kCycleCount : SearchPath::kWalkCycleCount);
    ++chainAsked[from];
    if (on) ++chainVisited[from];
    if (chainAsked[from] == 2 * kChainProbe) {
      chainAsked[from] /= 2;
      chainVisited[from] /= 2;
    }
    return on;
  }

  // The later cycle of pivot k (the wheel at level lv, not the last pivot,
  // its next wheel determined, no product derived from it refusing a value),
  // n values, as Cycle counts it with the bounds off, given a1 and a2, the
  // parts of the numerators of the next wheel and the one after it from the
  // pivots before k: true when some value goes on past those wheels and has
  // to be visited; otherwise *steps is what the values cost.
  //
  // With `deeper`, where Wheels::chainGap is set at level lv, the values the
  // wheels up to pivot k + 1 take are followed into its cycle the same way,
  // and so on, instead of being visited.
  bool CycleLeadsOn(int lv, int k, Int n, Int a1, Int a2, uint64_t* steps, const Deeper* deeper) {
    const Progression& range = laterCycle[w.wheel[lv]];
    *steps = uint64_t(n);
    if (n == 0) return false;
    const bool one = n == 1;
    Int u, step, last = one ? range.first : range.last;
    if (!AcceptedByNext(lv, k, a1, range.first, one ? 1 : range.step, &u, &step, &last)) {
      return false;
    }
    const int gap = w.chainGap[lv];
    if (deeper != nullptr && gap > 0) {
      Took(SearchPath::kDeeperCount);
      if (gap > 1) Took(SearchPath::kWideGap);
      // Each value the determined wheels after pivot k take costs their
      // visits, the visit of pivot k + 1 and its cycle; one that a later of
      // them refuses costs the visits up to that one.
      const int* t = w.chainWheel[lv];
      // The parts of the determined wheels from the third on come first in
      // `deeper`, then those of the two wheels after pivot k + 1.
      const int at = gap > 2 ? gap - 2 : 0;
      const int parts = w.chainParts[lv];
      const int next = lv + gap + 1;
      const Int count = Int(Count(laterCycle[w.wheel[next]]));
      Deeper further;
      for (Int x = u; x <= last; x += step) {
        // The wheels from the second on (a2 its part), the next having taken x.
        const int c = FirstRefusing(lv + 2, gap - 1, [&](int check, int wheel) {
          return (check == 0 ? a2 : deeper->b[check - 1]) + Int(form.mu[wheel][k]) * x;
        });
        if (c < gap - 1) {
          *steps += uint64_t(c + 1);
          continue;
        }
        uint64_t more = 0;
        const Int c1 = deeper->b[at] + Int(form.mu[t[at]][k]) * x;
        const Int c2 = t[at + 1] < 0 ? 0 : deeper->b[at + 1] + Int(form.mu[t[at + 1]][k]) * x;
        for (int i = at + 2; i < parts; ++i) {
          further.b[i - at - 2] = t[i] < 0 ? 0 : deeper->b[i] + Int(form.mu[t[i]][k]) * x;
        }
        if (CycleLeadsOn(next, k + 1, count, c1, c2, &more,
                         w.chainGap[next] > 0 ? &further : nullptr)) {
          return true;
        }
        *steps += uint64_t(gap) + more;
      }
      return false;
    }
    const int j = lv + 2 < w.count ? w.wheel[lv + 2] : -1;
    if (j < 0 || w.pivotIndex[j] >= 0 || !w.TakesAll(lv + 1)) {
      return true;
    }
    // Each value the next wheel takes costs a second step, for the wheel
    // after it, which has to refuse them all.
    if ((last - u) / kFewValues < step) {
      for (Int x = u; x <= last; x += step) {
        const Int v = a2 + Int(form.mu[j][k]) * x;
        if (Whole(j, v)) return true;
        ++*steps;
      }
      return false;
    }
    LineSolver<Int> both(u, last);
    both.Congruence(0, 1, 1, u, step);
    both.InCycle(a2, form.mu[j][k], form.den[j], laterCycle[j]);
    if (both.Count() > 0) return true;
    *steps += uint64_t((last - u) / step + 1);
    return false;
  }

  // How many values of p lie in [lo, hi].
  static Int CountIn(const Progression& p, Int lo, Int hi) {
    if (hi > p.last) hi = p.last;
    if (lo < p.first) lo = p.first;
    if (lo > hi) return 0;
    const Int from = p.first + CeilDiv<Int>(lo - p.first, p.step) * p.step;
    return from > hi ? 0 : (hi - from) / p.step + 1;
  }

  // subtree[l]: the fewest steps the search without bounds spends on Visit(l)
  // once some wheel has moved: one for the visit; for a pivot wheel that is
  // not the last, with no derived products, that many for each value of its
  // cycle; for the last pivot the line solver's charge. At most budget + 1.
  void SetSubtree() {
    const uint64_t cap = budget.plainLeft + 1;
    subtree[w.count] = 1;
    for (int l = w.count - 1; l >= 0; --l) {
      const int t = w.wheel[l];
      uint64_t steps = 1;
      if (w.pivotIndex[t] == form.dimension - 1) {
        steps += 2 * uint64_t(w.count);
      } else if (w.pivotIndex[t] >= 0 && w.TakesAll(l)) {
        const uint64_t values = uint64_t(Count(laterCycle[t]));
        steps = values != 0 && subtree[l + 1] > cap / values ? cap : 1 + values * subtree[l + 1];
      }
      subtree[l] = steps > cap ? cap : steps;
    }
  }

  static Coefficient Count(const Progression& p) {
    return p.first > p.last ? 0 : (p.last - p.first) / p.step + 1;
  }

  // The bounds are in use (see kBoundWork, kBoundProbe and kBoundYield).
  bool BoundsOn() const {
    return pruning != Pruning::kNone && boundWork < kBoundWork &&
           (boundWork < kBoundProbe || saved >= kBoundYield * boundWork);
  }

  // A value of the pivot before a pair walk that is not assigned yet (see
  // WalkTriples).
  struct Outer {
    Coefficient v;
    bool assigned;
  };

  // What WalkPairs at level lv steps by, worked out once a pass.
  const PairWalk& PreparedPairs(int lv, const Progression& range) {
    const int k = w.pivotIndex[w.wheel[lv]];
    const int j = w.wheel[lv + 2];
    const Progression& us = laterCycle[w.wheel[lv + 1]];
    const bool chain = w.chainAt[lv];
    PairWalk& p = pairWalk[lv];
    if (p.pass != pass) {
      const Progression& cycle = laterCycle[j];
      const Int den = form.den[j];
      p.pass = pass;
      p.n = Int(Count(us));
      p.modulus = den * links.addvalue[j];
      p.target = Mod<Int>(den * cycle.first, p.modulus);
      p.low = den * cycle.first;
      p.high = den * cycle.last;
      p.byU = Int(form.mu[j][k + 1]) * us.step;
      p.byV = Int(form.mu[j][k]) * range.step;
      p.residueByU = Mod<Int>(p.byU, p.modulus);
      p.residueByV = Mod<Int>(p.byV, p.modulus);
      p.chainCount = chain ? Int(Count(laterCycle[w.wheel[lv + 3]])) : 0;
      p.g = GcdOf<Int>(p.residueByU, p.modulus);
      p.period = p.modulus / p.g;
      p.inverse = p.period == 1 ? 0 : Inverse<Int>(p.residueByU / p.g, p.period);
      // (Past the row's end when period > n: never read, kept small.)
      p.numeratorStep = p.byU * std::min(p.period, p.n);
    }
    return p;
  }

  // The first of the values i = 0..n-1 of pivot k + 1 in a row of the pair
  // walk whose residue is j's, d the residue still to reach; n when none.
  static Int FirstOfRow(const PairWalk& p, Int d) {
    if (p.period == 1) return d == 0 ? 0 : p.n;
    if (p.n <= kFewValues) {
      // A few values: looked for by additions.
      Int r = d;
      for (Int i = 0; i < p.n; ++i) {
        if (r == 0) return i;
        r = SubtractMod(r, p.residueByU, p.modulus);
      }
      return p.n;
    }
    Int i = p.n;
    if (p.g == 1) {
      i = d * p.inverse % p.period;
    } else if (d % p.g == 0) {
      i = d / p.g * p.inverse % p.period;
    }
    return i < p.n ? i : p.n;
  }

  // FirstOfRow, or n where j's numerator, start at the row's first value,
  // is out of range at every value looked at: it moves one way along the
  // row, so that is where it is out on the same side at the first and the
  // last of them.
  static Int FirstInRange(const PairWalk& p, Int d, Int start) {
    const Int i = FirstOfRow(p, d);
    if (i >= p.n) return p.n;
    const Int last = p.period == 1 ? p.n - 1 : i + (p.n - 1 - i) / p.period * p.period;
    const Int from = start + i * p.byU, to = start + last * p.byU;
    const bool out = (from < p.low && to < p.low) || (from > p.high && to > p.high);
    return out ? p.n : i;
  }

  // The values of pivot k (the wheel at level lv) when the next wheel is
  // pivot k + 1 and the one after it, j, is not a pivot (Wheels::pairAt) and
  // the bounds are off. For each value v, j's numerator over the values u of
  // pivot k + 1 is stepped by additions only, its residue modulo den * step
  // alongside. A value u that j refuses costs one step, one that the
  // determined wheel after j refuses two; these are counted, and only the
  // values u that lead further are visited, from j on.
  //
  // With `outer`, pivot k - 1 (the wheel at level lv - 1) holds outer->v but
  // is not assigned yet: it is, the first time a value is visited.
  bool WalkPairs(int lv, const Progression& range, Outer* outer = nullptr) {
    Took(SearchPath::kPairWalk);
    const int k = w.pivotIndex[w.wheel[lv]];
    const int j = w.wheel[lv + 2];
    // The determined wheels after j that refuse a value before it is
    // visited (Wheels::walkChecks).
    const int checks = w.walkChecks[lv];
    const Progression& us = laterCycle[w.wheel[lv + 1]];
    // Pivot k + 2 right after j, with a determined wheel after it: what its
    // cycle costs is worked out from the numerators of the two wheels after
    // it (see CycleLeadsOn) before anything is visited.
    const bool chain = w.chainAt[lv];
    const int j1 = chain ? w.wheel[lv + 4] : -1;
    const int j2 = chain ? w.DeterminedAt(lv + 5) : -1;
    // The part of a numerator from the pivots before k.
    auto before = [&](int t) {
      return outer == nullptr ? part[k][t] : part[k - 1][t] + Int(form.mu[t][k - 1]) * outer->v;
    };
    const Int baseJ = before(j);
    Int baseChecked[kMaxTerms];
    for (int c = 0; c < checks; ++c) baseChecked[c] = before(w.wheel[lv + 3 + c]);
    const Int base1 = j1 >= 0 ? before(j1) : 0, base2 = j2 >= 0 ? before(j2) : 0;
    // And the pivots further on (see CycleLeadsOn).
    Deeper further2;
    const int deeperParts = chain ? w.chainParts[lv + 3] : 0;
    const int* deeperWheel = w.chainWheel[lv + 3];
    Int baseDeeper[kMaxTerms];
    for (int i = 0; i < deeperParts; ++i) {
      baseDeeper[i] = deeperWheel[i] < 0 ? 0 : before(deeperWheel[i]);
    }
    const PairWalk& p = PreparedPairs(lv, range);
    const Int n = p.n, modulus = p.modulus, target = p.target, low = p.low, high = p.high;
    const Int byU = p.byU, byV = p.byV, residueByV = p.residueByV;
    Int start = baseJ + Int(form.mu[j][k]) * range.first + Int(form.mu[j][k + 1]) * us.first;
    // What the values of pivot k + 1 have to add to the residue of the row's
    // start to reach j's: target - the start's residue, modulo modulus.
    Int d = Mod<Int>(target - start, modulus);
    uint64_t pending = 0;  // steps not spent yet
    for (Coefficient v = range.first; v <= range.last; v += range.step) {
      ++pending;  // the visit of pivot k + 1
      bool assigned = false;
      // Every value of pivot k + 1 costs the visit of j; those before
      // `charged` are in pending already.
      Int charged = 0;
      // Only the values of pivot k + 1 whose residue is j's are looked at.
      // (Where none of them is in j's range, none is.)
      Int i = FirstInRange(p, d, start), numerator = start + i * byU;
      for (; i < n; i += p.period, numerator += p.numeratorStep) {
        if (numerator < low || numerator > high) continue;
        const Int u = us.first + i * us.step;
        const int c = FirstRefusing(lv + 3, checks, [&](int check, int t) {
          return baseChecked[check] + Int(form.mu[t][k]) * v + Int(form.mu[t][k + 1]) * u;
        });
        if (c < checks) {
          pending += uint64_t(c + 1);  // the visits of the wheels after j up to the one
          if (c > 0) Took(SearchPath::kLaterCheck);
          continue;
        }
        if (chain && ChainPays(lv)) {
          const Int a1 = base1 + Int(form.mu[j1][k]) * v + Int(form.mu[j1][k + 1]) * u;
          const Int a2 = j2 < 0 ? 0 : base2 + Int(form.mu[j2][k]) * v + Int(form.mu[j2][k + 1]) * u;
          uint64_t steps = 0;
          for (int x = 0; x < deeperParts; ++x) {
            const int t = deeperWheel[x];
            further2.b[x] =
                t < 0 ? 0 : baseDeeper[x] + Int(form.mu[t][k]) * v + Int(form.mu[t][k + 1]) * u;
          }
          if (!CountedLeadsOn(lv, lv + 3, k + 2, p.chainCount, a1, a2, &steps, further2)) {
            pending += 1 + steps;  // the visit of pivot k + 2 and its cycle
            continue;
          }
        }
        pending += uint64_t(i - charged);
        if (!budget.Spend(pending)) return false;
        pending = 0;
        charged = i + 1;
        if (outer != nullptr && !outer->assigned) {
          Assign(k - 1, outer->v);
          if (!FixLinked(lv - 1, true, k)) break;  // never, as below
          outer->assigned = true;
        }
        if (!assigned) {
          Assign(k, v);
          if (!FixLinked(lv, true, k + 1)) break;  // never: these products take every value
          assigned = true;
        }
        Assign(k + 1, Coefficient(u));
        if (FixLinked(lv + 1, true, k + 2) && Visit(lv + 2, true)) return true;
        if (budget.gaveUp) return false;
      }
      pending += uint64_t(n - charged);
      start += byV;
      d = SubtractMod(d, residueByV, modulus);
    }
    budget.Spend(pending);
    return false;
  }

  // Of the `checks` determined wheels from level `from`, the first that
  // refuses its numerator, numerator(c, wheel); `checks` when none does.
  template <typename Numerator>
  int FirstRefusing(int from, int checks, Numerator numerator) const {
    int c = 0;
    while (c < checks && Whole(w.wheel[from + c], numerator(c, w.wheel[from + c]))) ++c;
    return c;
  }

  // For a pair walk of few values whose first row starts at numerator
  // `start` with residue d still to reach: whether some value looked at is
  // in j's range and passes the `checks` wheels from level `from` (their
  // numerators at the first value checkStart, moving by checkByRow a row
  // and checkByU a value). Otherwise *refused is what the walk counts for
  // those wheels: c + 1 visits for a value the wheel c refuses.
  bool AnyPasses(const PairWalk& p, Int rows, Int d, Int start, int checks, int from,
                 const Int* checkStart, const Int* checkByRow, const Int* checkByU,
                 uint64_t* refused) const {
    for (Int r = 0; r < rows; ++r) {
      for (Int i = FirstInRange(p, d, start); i < p.n; i += p.period) {
        const Int numerator = start + i * p.byU;
        if (numerator < p.low || numerator > p.high) continue;
        const int c = FirstRefusing(from, checks, [&](int check, int) {
          return checkStart[check] + r * checkByRow[check] + i * checkByU[check];
        });
        if (c == checks) return true;
        *refused += uint64_t(c + 1);
      }
      d = SubtractMod(d, p.residueByV, p.modulus);
      start += p.byV;
    }
    return false;
  }

  // The values of pivot k (the wheel at level lv) when the next wheel is
  // pivot k + 1 and pairs are walked from there (Wheels::tripleAt), the
  // bounds off: each value costs the visit of pivot k + 1, whose pair walk
  // then reads pivot k from its value, assigning it only where a value of
  // the walk is visited.
  //
  // Where the pair walk has few values in all, whether any of its rows has a
  // value to look at in j's range is worked out first, by additions from the
  // numerator and residue its first row starts from, which each value v
  // moves by the same amount. A walk without one is counted, not run: 1 + n
  // steps a row, and the visits of the wheels after j it checks.
  bool WalkTriples(int lv, const Progression& range) {
    Took(SearchPath::kTripleWalk);
    const Progression& middle = laterCycle[w.wheel[lv + 1]];
    if (middle.first > middle.last) {
      budget.Spend(uint64_t(Count(range)));  // the visits of pivot k + 1
      return false;
    }
    const PairWalk& p = PreparedPairs(lv + 1, middle);
    const Int rows = Int(Count(middle));
    const bool few = rows * p.n <= kFewValues;
    // The first row's start (j's numerator) and its residue still to reach,
    // and what each value v adds to them; the same for the numerators of
    // the determined wheels the walk checks after j (Wheels::walkChecks),
    // with what a row and a value of pivot k + 2 add to those.
    const int k = w.pivotIndex[w.wheel[lv]];
    const int checks = w.walkChecks[lv + 1];
    const Progression& us = laterCycle[w.wheel[lv + 2]];
    auto numerator = [&](int t) {
      return part[k][t] + Int(form.mu[t][k]) * range.first + Int(form.mu[t][k + 1]) * middle.first +
             Int(form.mu[t][k + 2]) * us.first;
    };
    Int start = 0, d = 0, startByV = 0, byV = 0;
    Int checkStart[kMaxTerms], checkByV[kMaxTerms], checkByRow[kMaxTerms], checkByU[kMaxTerms];
    if (few) {
      const int j = w.wheel[lv + 3];
      start = numerator(j);
      d = Mod<Int>(p.target - start, p.modulus);
      startByV = Int(form.mu[j][k]) * range.step;
      byV = Mod<Int>(startByV, p.modulus);
      for (int c = 0; c < checks; ++c) {
        const int t = w.wheel[lv + 4 + c];
        checkStart[c] = numerator(t);
        checkByV[c] = Int(form.mu[t][k]) * range.step;
        checkByRow[c] = Int(form.mu[t][k + 1]) * middle.step;
        checkByU[c] = Int(form.mu[t][k + 2]) * us.step;
      }
    }
    uint64_t pending = 0;  // steps not spent yet
    for (Coefficient v = range.first; v <= range.last; v += range.step) {
      ++pending;  // the visit of pivot k + 1
      if (few) {
        // Whether some value of the walk passes j and the wheels it checks
        // (then the walk runs), and otherwise what the walk would count.
        uint64_t refused = 0;
        const bool any = AnyPasses(p, rows, d, start, checks, lv + 4, checkStart, checkByRow,
                                   checkByU, &refused);
        d = SubtractMod(d, byV, p.modulus);
        start += startByV;
        for (int c = 0; c < checks; ++c) checkStart[c] += checkByV[c];
        if (!any) {
          Took(SearchPath::kWalkCountedAhead);
          pending += uint64_t(rows * (1 + p.n)) + refused;
          continue;
        }
      }
      if (!budget.Spend(pending)) return false;
      pending = 0;
      Outer outer{v, false};
      if (WalkPairs(lv + 1, middle, &outer)) return true;
      if (budget.gaveUp) return false;
    }
    budget.Spend(pending);
    return false;
  }

  // Depth first over the wheels from level lv; moved: some wheel to the left
  // has left its start value (h is set).
  bool Visit(int lv, bool moved) {
    if (!budget.Spend(1)) return false;
    if (lv == w.count) {
      ++leaves;
      return eq.IsBalanced(links.reactants, links.terms, links.elements, x) == 0;
    }
    const int t = w.wheel[lv];
    const int known = PivotsThrough(lv);
    if (w.pivotIndex[t] < 0) {
      Int v;
      if (!Eval(t, known, &v)) return false;
      bool next;
      if (!moved && v == links.addvalue[t]) {
        next = false;
      } else if (moved ? laterCycle[t].Contains(v) : firstCycle[t].Contains(v)) {
        next = true;
      } else {
        return false;
      }
      x[t] = Coefficient(v);
      return FixLinked(lv, next, known) && Visit(lv + 1, next);
    }
    if (!moved) {
      Assign(w.pivotIndex[t], links.addvalue[t]);
      if (FixLinked(lv, false, known) && Visit(lv + 1, false)) return true;
      if (budget.gaveUp) return false;
    }
    Progression range = moved ? laterCycle[t] : firstCycle[t];
    if (!moved) range.first += range.step;  // the start value was tried above
    if (range.first > range.last) return false;
    if (w.pivotIndex[t] == form.dimension - 1) return SolveLine(lv, range);
    Progression skippedAbove{1, 1, 0};  // none
    if (BoundsOn()) {
      if (!boundsReady) {
        // Once per pass, and only in passes that reach a bound.
        SetRests();
        SetSubtree();
        SetResidues();
        boundsReady = true;
      }
      const Progression whole = range;
      Int lo = range.first, hi = range.last;
      const int k = w.pivotIndex[t];
      // Where the next wheel is not a pivot, the cycle keeps only the values
      // it accepts (see Cycle): there the bounds cost more than they cut.
      // Wheels that do not read this pivot accept all or none of them, so
      // the next wheel that counts is the first after those.
      const int next = lv + 1 + w.fixedAfter[lv];
      const bool bound = next == w.count || w.pivotIndex[w.wheel[next]] >= 0;
      const SearchPath cut = !Settled(lv, k)                    ? SearchPath::kSettledCut
                             : !Reachable(lv, k, !moved)        ? SearchPath::kResidueCut
                             : bound && !Bound(lv, k, &lo, &hi) ? SearchPath::kBoundCut
                                                                : SearchPath::kCount;
      if (cut != SearchPath::kCount) {
        Took(cut);
        Charge(lv, k, whole);
        return false;
      }
      if (lo > range.first) {
        range.first += Coefficient(CeilDiv<Int>(lo - range.first, range.step)) * range.step;
      }
      if (hi < range.last) range.last = Coefficient(hi);
      if (range.first != whole.first || range.last != whole.last) Took(SearchPath::kBoundCut);
      if (range.first > range.last) {
        Charge(lv, k, whole);
        return false;
      }
      // The values below the bounds come first in the loop, those above last.
      Charge(lv, k, Progression{whole.first, whole.step, range.first - whole.step});
      const Coefficient above =
          whole.first + ((range.last - whole.first) / whole.step + 1) * whole.step;
      skippedAbove = Progression{above, whole.step, whole.last};
    }
    // Where a wheel that this pivot does not move refuses its value, every
    // value refuses there after the same steps.
    if (pruning == Pruning::kBounds && w.fixedAfter[lv] > 0) {
      const int refusing = FixedWheelRefusing(lv, w.pivotIndex[t]);
      if (refusing > 0) {
        Took(SearchPath::kFixedWheel);
        if (!budget.Spend(uint64_t(refusing) * uint64_t(Count(range)))) return false;
        if (skippedAbove.first <= skippedAbove.last) Charge(lv, w.pivotIndex[t], skippedAbove);
        return false;
      }
    }
    if (pruning == Pruning::kBounds && w.sameBelow[lv] && !BoundsOn()) {
      return SameSubtrees(lv, known, range, skippedAbove);
    }
    bool done = false;
    const bool determinedNext = w.DeterminedAt(lv + 1) >= 0;
    // (Products derived there take every value: the walks first.)
    if (pruning == Pruning::kBounds && (w.pairAt[lv] || w.tripleAt[lv]) && !BoundsOn()) {
      done = true;
      if (w.pairAt[lv] ? WalkPairs(lv, range) : WalkTriples(lv, range)) return true;
      if (budget.gaveUp) return false;
    }
    // A cycle of one value is visited as it is: there counting costs more
    // than visiting.
    const bool single = pruning == Pruning::kBounds && range.first == range.last;
    if (!done && !single && pruning != Pruning::kBoundsStepwise && known == w.pivotIndex[t] + 1 &&
        w.TakesAll(lv) && (w.linkedCount[lv] > 0 || determinedNext)) {
      done = true;
      if (Cycle(lv, w.pivotIndex[t], range)) return true;
      if (budget.gaveUp) return false;
    }
    if (!done) {
      for (Coefficient v = range.first; v <= range.last; v += range.step) {
        Assign(w.pivotIndex[t], v);
        if (FixLinked(lv, true, known) && Visit(lv + 1, true)) return true;
        if (budget.gaveUp) return false;
      }
    }
    if (skippedAbove.first <= skippedAbove.last) Charge(lv, w.pivotIndex[t], skippedAbove);
    return false;
  }

  // The values of pivot k (the wheel at level lv) in range where nothing
  // below reads it (Wheels::sameBelow), the bounds off: each value its
  // derived products take leads to the same subtree. Once one has been
  // searched in vain without reaching a complete candidate (which reads
  // every term), each of the others costs the same steps, counted at once
  // while the budgets cannot run out within them.
  bool SameSubtrees(int lv, int known, const Progression& range, const Progression& skippedAbove) {
    const int k = w.pivotIndex[w.wheel[lv]];
    bool same = false;
    uint64_t cost = 0;
    for (Coefficient v = range.first; v <= range.last; v += range.step) {
      Assign(k, v);
      if (!FixLinked(lv, true, known)) continue;
      if (same && budget.Affords(cost)) {
        Took(SearchPath::kSameSubtree);
        budget.Spend(cost);
        continue;
      }
      const uint64_t before = budget.left, leavesBefore = leaves;
      if (Visit(lv + 1, true)) return true;
      if (budget.gaveUp) return false;
      same = leaves == leavesBefore;
      cost = before - budget.left;
    }
    if (skippedAbove.first <= skippedAbove.last) Charge(lv, k, skippedAbove);
    return false;
  }

  // The first of the w.fixedAfter[lv] determined wheels after the level lv
  // of pivot k that refuses its value once the pivot has left its start,
  // counted from lv (visiting it is that many steps); 0 when none does. They
  // and their derived products read pivots 0..k-1 only.
  int FixedWheelRefusing(int lv, int k) {
    for (int i = 1; i <= w.fixedAfter[lv]; ++i) {
      const int t = w.wheel[lv + i];
      Int v;
      if (!Eval(t, k, &v) || !laterCycle[t].Contains(v)) return i;
      x[t] = Coefficient(v);
      if (!FixLinked(lv + i, true, k)) return i;
    }
    return 0;
  }

  // The wheel at level lv is the last pivot: the rest of the candidate is a
  // function of its value, which takes the smallest admissible one.
  bool SolveLine(int lv, const Progression& range) {
    if (!budget.Spend(uint64_t(2 * w.count))) return false;
    Took(SearchPath::kLine);
    const int q = form.dimension - 1;
    // Most lines end at a range; the solver works on the congruences only
    // when some value is left. A search that solves many lines has their
    // conditions solved for the last pivot, and the way to combine them,
    // worked out once (see PrepareLines); the reference search solves each
    // line from scratch.
    const bool prepared = lines >= kLinesUnprepared && pruning != Pruning::kNone;
    if (lines++ == kLinesUnprepared) PrepareLines();
    if (prepared) Took(SearchPath::kPreparedLine);
    // Most lines fail on the condition with the largest modulus alone: it
    // leaves one value in a cycle narrower than that modulus.
    Int r0 = 0;
    if (prepared && lineOrderCount > 0) {
      const Int m = lineOrder[0].m;
      if (!RunningResidue(0, range.first, &r0) ||
          (m > range.last - range.first && FirstFrom(range.first, r0) > range.last)) {
        return false;
      }
    }
    LineSolver<Int> line(range.first, range.last);
    for (int i = 0; i < w.lineRangeCount && line.Feasible(); ++i) {
      const int t = w.lineRanges[i];
      line.Range(part[q][t], form.mu[t][q], form.den[t], laterCycle[t].first, laterCycle[t].last);
    }
    if (!line.Feasible()) return false;
    Int value;
    if (prepared) {
      if (!SolvePreparedLine(range.first, line.Low(), line.High(), r0, &value)) return false;
      return Complete(lv, value);
    }
    line.Congruence(0, 1, 1, range.first, range.step);
    for (int l = lv; l < w.count && line.Feasible(); ++l) {
      const int t = w.wheel[l];
      // The last pivot itself is 0 + 1 * value.
      const Int a = w.pivotIndex[t] >= 0 ? 0 : part[q][t];
      const Int b = form.mu[t][q];
      if (l > lv) line.Congruence(a, b, form.den[t], laterCycle[t].first, laterCycle[t].step);
      // A derived product matches the null space when its weight divides the
      // reactant's coefficient.
      for (int k = 0; k < w.linkedCount[l]; ++k) {
        line.Congruence(a, b, form.den[t], 0, links.reactantWeight[t][w.linkedAt[l][k]]);
      }
    }
    if (!line.Solve(&value)) return false;
    return Complete(lv, value);
  }

  // Sets the last pivot (the wheel at level lv) to value and the wheels and
  // products after it; true when the candidate balances.
  bool Complete(int lv, Int value) {
    const int q = form.dimension - 1;
    Assign(q, Coefficient(value));
    for (int l = lv; l < w.count; ++l) {
      const int t = w.wheel[l];
      Int v;
      if (l > lv) {
        if (!Eval(t, form.dimension, &v)) return false;
        x[t] = Coefficient(v);
      }
      FixLinked(l, true, form.dimension);
    }
    ++leaves;
    return eq.IsBalanced(links.reactants, links.terms, links.elements, x) == 0;
  }
};

// True when every number the search forms fits in 64 bits with room to
// spare: wheel values below 2^31, every sum of the pivot form below 2^61, and
// every modulus of the line solver below 2^31, so that products of two
// residues stay below 2^62.
bool FitsMachineWords(const LinkTable& links, const PivotForm& form) {
  int64_t maxStep = 1;
  for (int t = 0; t < links.terms; ++t) {
    maxStep = std::max(maxStep, links.addvalue[t]);
    for (int p = 0; p < links.terms; ++p) maxStep = std::max(maxStep, links.reactantWeight[t][p]);
  }
  // Above every value a wheel takes: a window ends at 600 at most, and a
  // wheel overshoots it by less than its step.
  const int64_t xMax = 2 * maxStep + 2 * kBandWidth * kBandCount;
  constexpr int64_t k31 = int64_t(1) << 31, k61 = int64_t(1) << 61;
  if (xMax >= k31) return false;
  for (int j = 0; j < links.terms; ++j) {
    // The moduli of the line solver: den * step of a term, den * weight of a
    // product derived from it.
    int64_t modulusFactor = links.addvalue[j];
    for (int p = 0; p < links.terms; ++p) {
      modulusFactor = std::max(modulusFactor, links.reactantWeight[j][p]);
    }
    if (form.den[j] >= k31 || form.den[j] * modulusFactor >= k31) return false;
    int64_t sum = form.den[j] * xMax;
    for (int i = 0; i < form.dimension; ++i) {
      const int64_t m = form.mu[j][i] < 0 ? -form.mu[j][i] : form.mu[j][i];
      if (m >= k31) return false;
      sum += m * xMax;
      if (sum >= k61) return false;
    }
  }
  return true;
}

template <typename Int>
FastResult Run(const CChemEquation& eq, const LinkTable& links, const PivotForm& form,
               const Wheels& wheels, Pruning pruning, Coefficient* curvalue, uint64_t budget,
               SearchOutcome* outcome) {
  Searcher<Int> s(eq, links, form, wheels, pruning, budget);
  FastResult result = FastResult::kExhausted;
  ForEachPass(links.terms,
              [&](int band, int shift, const Coefficient* lower, const Coefficient* upper) {
                s.SetWindows(lower, upper);
                s.boundsReady = false;
                if (s.Visit(0, false)) {
                  for (int t = 0; t < links.terms; ++t) curvalue[t] = s.x[t];
                  *outcome = SearchOutcome{true, band, shift, 0, false};
                  result = FastResult::kFound;
                  return true;
                }
                if (s.budget.gaveUp) result = FastResult::kGaveUp;
                return s.budget.gaveUp;
              });
  outcome->steps = budget - s.budget.left;
  s.paths[int(SearchPath::kBoundsDropped)] = pruning != Pruning::kNone && !s.BoundsOn();
  std::copy(s.paths, s.paths + int(SearchPath::kCount), outcome->paths);
  return result;
}

}  // namespace

const char* PathName(SearchPath path) {
  static constexpr const char* kNames[] = {
      "line",        "prepared line",      "settled cut",  "residue cut",  "bound cut",
      "pair bound",  "bounds dropped",     "fixed wheel",  "same subtree", "pair walk",
      "triple walk", "walk counted ahead", "later check",  "cycle",        "second wheel",
      "cycle count", "walk cycle count",   "deeper count", "wide gap",
  };
  static_assert(sizeof kNames / sizeof kNames[0] == int(SearchPath::kCount));
  return kNames[int(path)];
}

void SearchOrder(const LinkTable& links, int* order) {
  int n = 0;
  for (int t = 0; t < links.terms; ++t) {
    if (!links.linked[t]) order[n++] = t;
  }
  for (int t = 0; t < links.terms; ++t) {
    if (links.linked[t]) order[n++] = t;
  }
}

void SearchPivotForm(const CChemEquation& eq, const LinkTable& links, PivotForm* form) {
  int order[kMaxTerms];
  SearchOrder(links, order);
  BuildPivotForm(eq, links.reactants, links.terms, links.elements, order, form);
}

FastResult FastSearch(const CChemEquation& eq, const LinkTable& links, const PivotForm& form,
                      Coefficient* curvalue, uint64_t budget, SearchOutcome* outcome,
                      Pruning pruning) {
  *outcome = SearchOutcome{};
  if (!links.usable || links.terms < 2 || !form.small) return FastResult::kGaveUp;
  Wheels wheels;
  wheels.Prepare(links, form);
  if (FitsMachineWords(links, form)) {
    return Run<int64_t>(eq, links, form, wheels, pruning, curvalue, budget, outcome);
  }
  return Run<__int128>(eq, links, form, wheels, pruning, curvalue, budget, outcome);
}

}  // namespace varnex
