// The band search without the candidates that cannot balance.
//
// Glossary (the words every file of the fast search uses):
//   band     coefficients 6m+1..6m+6 for band m >= 1, 1..6 for band 0; the
//            band search tries band 0, then each band in turn (ForEachPass).
//   pass     one band and one shift s: the term at T-1-s held to the band,
//            the terms before it below it, those after it up to its end.
//   wheel    a free term (not a linked product). Within a pass the odometer
//            is a mixed-radix counter over the wheels, leftmost slowest; a
//            wheel's values from its step value up are its first cycle,
//            from its reset value up (once a wheel to its left has moved)
//            its later cycles.
//   pivot    a wheel whose value is free in the null space: pivots are
//            chosen in wheel order, and every other term is a linear
//            function (mu / den) of the pivots before it.
//   determined wheel
//            a wheel that is not a pivot: it has one value to try, the one
//            the pivots before it fix, and refuses the candidate when that
//            is not a whole number in its cycle.
//   line     what is left once every pivot but the last is set: the rest of
//            the candidate is a function of the last pivot's value, whose
//            smallest admissible value is solved for, not searched
//            (fast_search_lines.cpp).
//   step     the unit of the budget: one visit of a wheel, as the plain
//            enumeration spends it (fast_search_budget.h).
//   bounds   the windows of later wheels, the wheels fixed already and the
//            residues later pivots can reach, which cut a pivot's cycle
//            before it turns (fast_search_bounds.cpp).
//   cycle count
//            a pivot's cycle counted instead of visited where the next wheel
//            is determined: the values it refuses cost one step each
//            (Cycle, fast_search_walks.cpp).
//   chain    a pivot, determined wheels, the next pivot, a determined wheel:
//            the next pivot's whole cycle is counted from the numerators of
//            the wheels after it, and on through later such pivots
//            (CycleLeadsOn; Wheels::chainGap, chainAt).
//   pair walk
//            two pivots in a row before a determined wheel: its numerator
//            stepped by additions over both pivots' values (WalkPairs,
//            fast_search_walks.cpp; Wheels::pairAt).
//   triple walk
//            three pivots in a row before a determined wheel: a pair walk per
//            value of the first (WalkTriples; Wheels::tripleAt).
//   path     each of the above, and the other special cases of Visit, is a
//            path of the search; the outcome counts how often each was
//            taken (SearchPath).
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
//
// Files: this one holds the walk over the wheels (Visit, with the order of
// its special cases) and the entry point; fast_search_searcher.h the state
// of one search; fast_search_tables.{h,cpp} the per-equation tables;
// fast_search_budget.h the step budget; fast_search_numbers.h the exact
// number tools; fast_search_lines.cpp (the line), fast_search_bounds.cpp
// (the bounds) and fast_search_walks.cpp (cycle counts, chains, pair and
// triple walks) one concept each.
#include <algorithm>

#include "engine/fast_search_searcher.h"
#include "engine/search.h"

namespace varnex {

namespace fast {

// Depth first over the wheels from level lv; moved: some wheel to the left
// has left its start value (h is set).
//
// A determined wheel is checked and passed on. A pivot first tries its start
// value (when no wheel to its left has moved); the rest of its cycle goes
// through these in order:
//   1. the last pivot: its line is solved (SolveLine), and that is all;
//   2. while the bounds are on, they rule the cycle out (Settled, Reachable,
//      Bound) or narrow it; what they cut is charged (Charge). The rest of
//      the cycle goes to the first of 3 to 7 that applies:
//   3. a determined wheel after it that it does not move refuses: the whole
//      cycle costs the same steps per value (FixedWheelRefusing);
//   4. nothing below reads it, bounds off: one subtree searched, the others
//      counted (SameSubtrees);
//   5. bounds off: a pair walk or a triple walk (WalkPairs, WalkTriples);
//   6. more than one value, the next wheel determined or derived products:
//      the cycle counted (Cycle), with its chain where one applies;
//   7. otherwise every value visited in turn.
// Paths 3 to 6 run only with Pruning::kBounds (6 not with kBoundsStepwise,
// the reference they are tested against); each spends the steps 7 would.
template <typename Int>
bool Searcher<Int>::Visit(int lv, bool moved) {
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
  // 1. The last pivot.
  if (w.pivotIndex[t] == form.dimension - 1) return SolveLine(lv, range);
  Progression skippedAbove{1, 1, 0};  // none
  // 2. The bounds.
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
  // 3. Where a wheel that this pivot does not move refuses its value, every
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
  // 4. Every value leads to the same subtree.
  if (pruning == Pruning::kBounds && w.sameBelow[lv] && !BoundsOn()) {
    return SameSubtrees(lv, known, range, skippedAbove);
  }
  bool done = false;
  const bool determinedNext = w.DeterminedAt(lv + 1) >= 0;
  // 5. The walks (products derived there take every value).
  if (pruning == Pruning::kBounds && (w.pairAt[lv] || w.tripleAt[lv]) && !BoundsOn()) {
    done = true;
    if (w.pairAt[lv] ? WalkPairs(lv, range) : WalkTriples(lv, range)) return true;
    if (budget.gaveUp) return false;
  }
  // 6. The cycle counted. A cycle of one value is visited as it is: there
  // counting costs more than visiting.
  const bool single = pruning == Pruning::kBounds && range.first == range.last;
  if (!done && !single && pruning != Pruning::kBoundsStepwise && known == w.pivotIndex[t] + 1 &&
      w.TakesAll(lv) && (w.linkedCount[lv] > 0 || determinedNext)) {
    done = true;
    if (Cycle(lv, w.pivotIndex[t], range)) return true;
    if (budget.gaveUp) return false;
  }
  // 7. Every value in turn.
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
template <typename Int>
inline bool Searcher<Int>::SameSubtrees(int lv, int known, const Progression& range,
                                        const Progression& skippedAbove) {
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
template <typename Int>
inline int Searcher<Int>::FixedWheelRefusing(int lv, int k) {
  for (int i = 1; i <= w.fixedAfter[lv]; ++i) {
    const int t = w.wheel[lv + i];
    Int v;
    if (!Eval(t, k, &v) || !laterCycle[t].Contains(v)) return i;
    x[t] = Coefficient(v);
    if (!FixLinked(lv + i, true, k)) return i;
  }
  return 0;
}

template bool Searcher<int64_t>::Visit(int, bool);
template bool Searcher<__int128>::Visit(int, bool);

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

}  // namespace fast

using fast::FitsMachineWords;
using fast::Run;
using fast::Wheels;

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
