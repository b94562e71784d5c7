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
// congruences. The search walks the wheels depth first in the odometer's
// order, so the first balanced candidate it meets is the odometer's.
#include <algorithm>

#include "engine/null_space.h"
#include "engine/search.h"

namespace varnex {

namespace {

using i128 = __int128;

i128 Mod(i128 a, i128 m) {
  i128 r = a % m;
  return r < 0 ? r + m : r;
}

i128 Gcd(i128 a, i128 b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) {
    i128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Inverse of a modulo m, for gcd(a, m) = 1.
i128 Inverse(i128 a, i128 m) {
  i128 r0 = m, r1 = Mod(a, m), s0 = 0, s1 = 1;
  while (r1 != 0) {
    i128 q = r0 / r1;
    i128 r2 = r0 - q * r1;
    r0 = r1;
    r1 = r2;
    i128 s2 = s0 - q * s1;
    s0 = s1;
    s1 = s2;
  }
  return Mod(s0, m);
}

i128 FloorDiv(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
i128 CeilDiv(i128 a, i128 b) { return -FloorDiv(-a, b); }  // b > 0

// The values a wheel takes in one cycle: first, first + step, ..., last.
struct Progression {
  Coefficient first;
  Coefficient step;
  Coefficient last;
  bool Contains(i128 v) const { return v >= first && v <= last && Mod(v - first, step) == 0; }
};

// The smallest x in [lo, hi] that satisfies every congruence added.
class LineSolver {
 public:
  LineSolver(i128 lo, i128 hi) : lo_(lo), hi_(hi) {}
  bool Feasible() const { return ok_ && lo_ <= hi_; }

  // den * lo <= a + b x <= den * hi.
  void Range(i128 a, i128 b, i128 den, i128 lo, i128 hi) {
    if (b == 0) {
      if (a < den * lo || a > den * hi) ok_ = false;
      return;
    }
    i128 from = b > 0 ? CeilDiv(den * lo - a, b) : CeilDiv(a - den * hi, -b);
    i128 to = b > 0 ? FloorDiv(den * hi - a, b) : FloorDiv(a - den * lo, -b);
    if (from > lo_) lo_ = from;
    if (to < hi_) hi_ = to;
  }

  // (a + b x) / den is a whole number congruent to f modulo s.
  void Congruence(i128 a, i128 b, i128 den, i128 f, i128 s) {
    pending_[count_++] = Pending{a, b, den, f, s};
  }

  // Solves the congruences; false when no x is left.
  bool Solve(i128* x) {
    if (!Feasible()) return false;
    i128 rem = 0, mod = 1;
    int k = 0;
    for (; k < count_; ++k) {
      if (mod > hi_ - lo_) break;  // at most one x is left: test it directly
      const Pending& p = pending_[k];
      const i128 m = p.den * p.s;
      const i128 b = Mod(p.b, m);
      const i128 gamma = Mod(p.den * Mod(p.f, p.s) - p.a, m);
      const i128 g = Gcd(b, m);
      if (gamma % g != 0) return false;
      const i128 m1 = m / g;
      const i128 r1 = m1 == 1 ? 0 : Mod((gamma / g) * Inverse(b / g, m1), m1);
      // Combine x = rem (mod mod) with x = r1 (mod m1).
      const i128 g2 = Gcd(mod, m1);
      const i128 diff = r1 - rem;
      if (Mod(diff, g2) != 0) return false;
      const i128 m2 = m1 / g2;
      const i128 t = m2 == 1 ? 0 : Mod(Mod(diff / g2, m2) * Inverse(Mod(mod / g2, m2), m2), m2);
      rem = rem + mod * t;
      mod = mod * m2;
      rem = Mod(rem, mod);
    }
    const i128 candidate = lo_ + Mod(rem - lo_, mod);
    if (candidate > hi_) return false;
    for (; k < count_; ++k) {
      const Pending& p = pending_[k];
      const i128 v = p.a + p.b * candidate;
      if (Mod(v, p.den) != 0 || Mod(v / p.den - p.f, p.s) != 0) return false;
    }
    *x = candidate;
    return true;
  }

 private:
  struct Pending {
    i128 a, b, den, f, s;
  };
  i128 lo_, hi_;
  bool ok_ = true;
  Pending pending_[2 * kMaxTerms];
  int count_ = 0;
};

struct Searcher {
  const CChemEquation& eq;
  const LinkTable& links;
  PivotForm form;
  int wheels = 0;
  int wheel[kMaxTerms];          // the free terms in index order
  int pivotIndex[kMaxTerms];     // index into form.pivots, -1 for other terms
  int linkedAt[kMaxTerms][kMaxTerms];  // per wheel level: products derived from it
  int linkedCount[kMaxTerms];
  int level[kMaxTerms];          // wheel level of each term, -1 for linked products

  // The current pass.
  Progression firstCycle[kMaxTerms];
  Progression laterCycle[kMaxTerms];
  Coefficient x[kMaxTerms];
  uint64_t budget = 0;
  bool gaveUp = false;

  Searcher(const CChemEquation& e, const LinkTable& l) : eq(e), links(l) {}

  bool Prepare(const QMatrix& nullSpace) {
    const int T = links.terms;
    int order[kMaxTerms];
    int n = 0;
    for (int t = 0; t < T; ++t) {
      level[t] = -1;
      pivotIndex[t] = -1;
      if (!links.linked[t]) {
        level[t] = wheels;
        linkedCount[wheels] = 0;
        wheel[wheels++] = t;
        order[n++] = t;
      }
    }
    for (int t = 0; t < T; ++t) {
      if (!links.linked[t]) continue;
      order[n++] = t;
      // A linked product is derived from the last reactant linked to it.
      int deriving = -1;
      for (int r = 0; r < links.reactants; ++r) {
        if (links.reactantWeight[r][t] > 0) deriving = r;
      }
      const int at = level[deriving];
      linkedAt[at][linkedCount[at]++] = t;
    }
    BuildPivotForm(nullSpace, order, &form);
    if (!form.small) return false;
    for (int i = 0; i < form.dimension; ++i) pivotIndex[form.pivots[i]] = i;
    return true;
  }

  // The null-space value of term j from the pivots 0..upTo-1; false when it
  // is not a whole number.
  bool Eval(int j, int upTo, i128* value) const {
    i128 sum = 0;
    for (int i = 0; i < upTo; ++i) sum += i128(form.mu[j][i]) * x[form.pivots[i]];
    if (sum % form.den[j] != 0) return false;
    *value = sum / form.den[j];
    return true;
  }

  // Pivots assigned once the wheels up to level lv are.
  int PivotsThrough(int lv) const {
    int n = 0;
    while (n < form.dimension && level[form.pivots[n]] <= lv) ++n;
    return n;
  }

  void SetWindows(const Coefficient* lower, const Coefficient* upper) {
    for (int i = 0; i < wheels; ++i) {
      const int t = wheel[i];
      const Coefficient a = links.addvalue[t];
      const Coefficient up = upper[t];
      Coefficient last0 = a >= up ? a : a * ((up + a - 1) / a);
      firstCycle[t] = Progression{a, a, last0};
      Coefficient reset = t < links.reactants ? a * std::max<Coefficient>(1, (lower[t] + a - 1) / a)
                                               : lower[t];
      Coefficient last1 = reset >= up ? reset : reset + a * ((up - reset + a - 1) / a);
      laterCycle[t] = Progression{reset, a, last1};
    }
  }

  // Fixes the products derived from the wheel at level lv; false when one of
  // them contradicts the null space.
  bool FixLinked(int lv, bool moved, int pivotsKnown) {
    const int r = wheel[lv];
    for (int k = 0; k < linkedCount[lv]; ++k) {
      const int p = linkedAt[lv][k];
      x[p] = moved ? (x[r] / links.reactantWeight[r][p]) * links.productWeight[r][p]
                   : links.addvalue[p];
      i128 v;
      if (!Eval(p, pivotsKnown, &v) || v != x[p]) return false;
    }
    return true;
  }

  // Depth first over the wheels from level lv; moved: some wheel to the left
  // has left its start value (h is set).
  bool Visit(int lv, bool moved) {
    if (budget == 0) {
      gaveUp = true;
      return false;
    }
    --budget;
    if (lv == wheels) {
      return eq.IsBalanced(links.reactants, links.terms, links.elements, x) == 0;
    }
    const int w = wheel[lv];
    const int known = PivotsThrough(lv);
    if (pivotIndex[w] < 0) {
      i128 v;
      if (!Eval(w, known, &v)) return false;
      bool next;
      if (!moved && v == links.addvalue[w]) {
        next = false;
      } else if (moved ? laterCycle[w].Contains(v) : firstCycle[w].Contains(v)) {
        next = true;
      } else {
        return false;
      }
      x[w] = Coefficient(v);
      return FixLinked(lv, next, known) && Visit(lv + 1, next);
    }
    if (!moved) {
      x[w] = links.addvalue[w];
      if (FixLinked(lv, false, known) && Visit(lv + 1, false)) return true;
      if (gaveUp) return false;
    }
    Progression range = moved ? laterCycle[w] : firstCycle[w];
    if (!moved) range.first += range.step;  // the start value was tried above
    if (range.first > range.last) return false;
    if (pivotIndex[w] == form.dimension - 1) return SolveLine(lv, range);
    for (Coefficient v = range.first; v <= range.last; v += range.step) {
      x[w] = v;
      if (FixLinked(lv, true, known) && Visit(lv + 1, true)) return true;
      if (gaveUp) return false;
    }
    return false;
  }

  // The wheel at level lv is the last pivot: the rest of the candidate is a
  // function of its value, which takes the smallest admissible one.
  bool SolveLine(int lv, const Progression& range) {
    const int q = form.dimension - 1;
    auto affine = [&](int j, i128* a, i128* b) {
      i128 sum = 0;
      for (int i = 0; i < q; ++i) sum += i128(form.mu[j][i]) * x[form.pivots[i]];
      *a = sum;
      *b = form.mu[j][q];
    };
    LineSolver line(range.first, range.last);
    line.Congruence(0, 1, 1, range.first, range.step);
    for (int l = lv; l < wheels; ++l) {
      const int w = wheel[l];
      i128 a, b;
      affine(w, &a, &b);
      if (l > lv) {
        line.Range(a, b, form.den[w], laterCycle[w].first, laterCycle[w].last);
        line.Congruence(a, b, form.den[w], laterCycle[w].first, laterCycle[w].step);
      }
      // A derived product matches the null space when its weight divides the
      // reactant's coefficient.
      for (int k = 0; k < linkedCount[l]; ++k) {
        const int p = linkedAt[l][k];
        line.Congruence(a, b, form.den[w], 0, links.reactantWeight[w][p]);
      }
    }
    if (budget < uint64_t(2 * wheels)) {
      gaveUp = true;
      return false;
    }
    budget -= 2 * wheels;
    i128 value;
    if (!line.Solve(&value)) return false;
    x[wheel[lv]] = Coefficient(value);
    for (int l = lv; l < wheels; ++l) {
      const int w = wheel[l];
      i128 v;
      if (l > lv) {
        if (!Eval(w, form.dimension, &v)) return false;
        x[w] = Coefficient(v);
      }
      FixLinked(l, true, form.dimension);
    }
    return eq.IsBalanced(links.reactants, links.terms, links.elements, x) == 0;
  }
};

}  // namespace

FastResult FastSearch(const CChemEquation& eq, const LinkTable& links, const QMatrix& nullSpace,
                      Coefficient* curvalue, uint64_t budget, SearchOutcome* outcome) {
  *outcome = SearchOutcome{};
  if (!links.usable || links.terms < 2) return FastResult::kGaveUp;
  Searcher s(eq, links);
  if (!s.Prepare(nullSpace)) return FastResult::kGaveUp;
  s.budget = budget;

  FastResult result = FastResult::kExhausted;
  ForEachPass(links.terms, [&](int band, int shift, const Coefficient* lower,
                               const Coefficient* upper) {
    s.SetWindows(lower, upper);
    if (s.Visit(0, false)) {
      for (int t = 0; t < links.terms; ++t) curvalue[t] = s.x[t];
      *outcome = SearchOutcome{true, band, shift, 0, false};
      result = FastResult::kFound;
      return true;
    }
    if (s.gaveUp) result = FastResult::kGaveUp;
    return s.gaveUp;
  });
  return result;
}

}  // namespace varnex
