// Values counted instead of visited, in three walks:
//   - the cycle of a pivot whose next wheel is determined (Cycle): values
//     the next wheel (and the one after it) refuses cost one step (two);
//   - chains (CycleLeadsOn): the next pivot's whole cycle counted from the
//     numerators of the wheels after it, and on through later pivots where
//     determined wheels come between them;
//   - pair and triple walks: where two pivots in a row come before a
//     determined wheel (WalkPairs) or three (WalkTriples, a pair walk per
//     value of the first), that wheel's numerator and its residue are
//     stepped by additions over the pivots' values, and only values that put
//     it in its cycle are looked at.
//
// Contract: a value is counted only where visiting it would be refused
// within the steps counted for it, as exactly that many steps; values that
// may lead on are visited, through Visit. So the steps spent, where the
// search gives up, and the candidate found are those of visiting every
// value (Pruning::kBoundsStepwise, which the tests compare). Chains and the
// pair and triple walks run only once the bounds are off: with the bounds
// on, each value visited has its own cycle cut by them, which a count made
// ahead cannot follow.
#include "engine/fast_search_searcher.h"

namespace varnex::fast {

// Of the values first, first + mod, ... up to *last of pivot k (the wheel
// at level lv), those that put the next wheel in its later cycle: *u,
// *u + *step, ... up to *last. False when there are none. a as for
// NextWheel.
template <typename Int>
inline bool Searcher<Int>::AcceptedByNext(int lv, int k, Int a, Int first, Int mod, Int* u,
                                          Int* step, Int* last) const {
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

// The cycle of pivot k (the wheel at level lv, its derived products taking
// every value) without visiting the values that cost the search one step
// each: where the next wheel is not a pivot, those that put it outside its
// cycle are counted as the one step each costs there.
template <typename Int>
bool Searcher<Int>::Cycle(int lv, int k, const Progression& range) {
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

// CycleLeadsOn asked on behalf of level `from`, counted for ChainPays.
template <typename Int>
inline bool Searcher<Int>::CountedLeadsOn(int from, int lv, int k, Int n, Int a1, Int a2,
                                          uint64_t* steps, const Deeper& deeper) {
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
template <typename Int>
inline bool Searcher<Int>::CycleLeadsOn(int lv, int k, Int n, Int a1, Int a2, uint64_t* steps,
                                        const Deeper* deeper) {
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

// What WalkPairs at level lv steps by, worked out once a pass.
template <typename Int>
inline const typename Searcher<Int>::PairWalk& Searcher<Int>::PreparedPairs(
    int lv, const Progression& range) {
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
template <typename Int>
inline Int Searcher<Int>::FirstOfRow(const PairWalk& p, Int d) {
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
template <typename Int>
inline Int Searcher<Int>::FirstInRange(const PairWalk& p, Int d, Int start) {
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
template <typename Int>
bool Searcher<Int>::WalkPairs(int lv, const Progression& range, Outer* outer) {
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

// For a pair walk of few values whose first row starts at numerator
// `start` with residue d still to reach: whether some value looked at is
// in j's range and passes the `checks` wheels from level `from` (their
// numerators at the first value checkStart, moving by checkByRow a row
// and checkByU a value). Otherwise *refused is what the walk counts for
// those wheels: c + 1 visits for a value the wheel c refuses.
template <typename Int>
inline bool Searcher<Int>::AnyPasses(const PairWalk& p, Int rows, Int d, Int start, int checks,
                                     int from, const Int* checkStart, const Int* checkByRow,
                                     const Int* checkByU, uint64_t* refused) const {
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
template <typename Int>
bool Searcher<Int>::WalkTriples(int lv, const Progression& range) {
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
      const bool any =
          AnyPasses(p, rows, d, start, checks, lv + 4, checkStart, checkByRow, checkByU, &refused);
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

template bool Searcher<int64_t>::Cycle(int, int, const Progression&);
template bool Searcher<__int128>::Cycle(int, int, const Progression&);
template bool Searcher<int64_t>::WalkPairs(int, const Progression&, Outer*);
template bool Searcher<int64_t>::WalkTriples(int, const Progression&);
template bool Searcher<__int128>::WalkPairs(int, const Progression&, Outer*);
template bool Searcher<__int128>::WalkTriples(int, const Progression&);

}  // namespace varnex::fast
