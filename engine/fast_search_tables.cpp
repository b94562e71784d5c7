// Wheels::Prepare: the tables of the fast search for one equation (see
// fast_search_tables.h for what each says).
#include "engine/fast_search_tables.h"

#include <cstdint>

namespace varnex::fast {

void Wheels::Prepare(const LinkTable& links, const PivotForm& form) {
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

}  // namespace varnex::fast
