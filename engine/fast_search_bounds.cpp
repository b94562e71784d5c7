// The bounds: before a pivot wheel turns, the windows of the later wheels
// that are not pivots (Bound, BoundPairs), the wheels the earlier pivots
// fix already (Settled) and the residues the later pivots can reach
// (SetResidues, Reachable) cut its cycle to the values that can still give
// a candidate.
//
// Contract: the bounds only cut values that cannot lead to a balanced
// candidate, so the answer never changes. What they cut is charged to the
// plain search's budget (Charge, through StepBudget::SpendPlain) as the
// steps that search would at least have spent on it, so that the search
// never gives up sooner than without them. Their own work is counted in
// boundWork; BoundsOn drops them once they stop paying.
#include "engine/fast_search_searcher.h"

namespace varnex::fast {

// For every checked wheel j and small modulus q of it: reach[j][m][k], the
// residues modulo q of sum(mu[j][i] * x[pivot i]) over the pivots i >= k
// that j reads, each in its later cycle.
template <typename Int>
void Searcher<Int>::SetResidues() {
  if (!residuesPrepared) {
    for (int lv = 0; lv < w.count; ++lv) {
      const int j = w.wheel[lv];
      if (w.pivotIndex[j] >= 0) continue;
      if (w.readsPivots[j] > 0) {
        lastReader[j] =
            LinearCongruence<Int>(form.mu[j][w.readsPivots[j] - 1], form.den[j], links.addvalue[j]);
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
        f[k] =
            moves[j][m][k].Spread(r[k + 1], Progression{own.first + own.step, own.step, own.last});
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
template <typename Int>
bool Searcher<Int>::Reachable(int lv, int k, bool fromStart) {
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
template <typename Int>
bool Searcher<Int>::Settled(int lv, int k) {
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

// Narrows [*lo, *hi], the values pivot k (the wheel at level lv) may take
// after leaving its start: every later wheel that is not a pivot is a
// linear function of the pivots and must stay in its window while the
// later pivots stay in theirs. False when no value is left.
template <typename Int>
bool Searcher<Int>::Bound(int lv, int k, Int* lo, Int* hi) {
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

// Two wheels after the last pivot each confine it to an interval that
// moves with pivot k's value v; where the two intervals cannot meet, no
// value of the last pivot serves, whatever the pivots between take. Each
// wheel j gives c x_q in [low - a v, high - a v] (c > 0, the pivots
// between k and q at their extremes); a pair meets only where
// (c_i a_j - c_j a_i) v <= c_i high_j - c_j low_i. In 128 bits: products
// of a coefficient and a sum of the pivot form.
template <typename Int>
inline bool Searcher<Int>::BoundPairs(int k, Int* lo, Int* hi) {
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
template <typename Int>
void Searcher<Int>::SetRests() {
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
template <typename Int>
void Searcher<Int>::Charge(int lv, int k, const Progression& values) {
  if (budget.plainLeft == 0 || values.first > values.last) return;
  const uint64_t before = budget.plainLeft;
  ChargeSteps(lv, k, values);
  saved += before - budget.plainLeft;
}

template <typename Int>
inline void Searcher<Int>::ChargeSteps(int lv, int k, const Progression& values) {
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

// The values of pivot k's cycle that a product derived from its wheel
// accepts, as a congruence on the line; false when that is not one
// congruence. The product is (a + b v) / den in the pivot form and
// (v / rw) * pw derived; when b rw = den pw, with v = rw q + s the two agree
// exactly when a + b s = 0, whatever q.
template <typename Int>
inline bool Searcher<Int>::LinkedCongruence(int p, int r, int k, LineSolver<Int>* line,
                                            bool* none) const {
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

// subtree[l]: the fewest steps the search without bounds spends on Visit(l)
// once some wheel has moved: one for the visit; for a pivot wheel that is
// not the last, with no derived products, that many for each value of its
// cycle; for the last pivot the line solver's charge. At most budget + 1.
template <typename Int>
void Searcher<Int>::SetSubtree() {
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

template void Searcher<int64_t>::SetResidues();
template bool Searcher<int64_t>::Reachable(int, int, bool);
template bool Searcher<int64_t>::Settled(int, int);
template bool Searcher<int64_t>::Bound(int, int, int64_t*, int64_t*);
template void Searcher<int64_t>::SetRests();
template void Searcher<int64_t>::Charge(int, int, const Progression&);
template void Searcher<int64_t>::SetSubtree();
template void Searcher<__int128>::SetResidues();
template bool Searcher<__int128>::Reachable(int, int, bool);
template bool Searcher<__int128>::Settled(int, int);
template bool Searcher<__int128>::Bound(int, int, __int128*, __int128*);
template void Searcher<__int128>::SetRests();
template void Searcher<__int128>::Charge(int, int, const Progression&);
template void Searcher<__int128>::SetSubtree();

}  // namespace varnex::fast
