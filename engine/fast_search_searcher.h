// The state of one fast search and the parts it is made of.
//
// Contract: one Searcher<Int> runs one search (every pass of the band search
// in order, see Run in fast_search.cpp). Its member functions are defined by
// concept in fast_search.cpp (the walk over the wheels and the order of its
// special cases), fast_search_lines.cpp, fast_search_bounds.cpp and
// fast_search_walks.cpp; each of those files instantiates its entry points
// for int64_t and __int128, and marks the helpers only it calls inline. The
// small helpers every part uses are defined here. Every step is spent
// through `budget` (fast_search_budget.h), and every special path taken is
// counted in `paths` through Took.
#pragma once

#include <cstdint>

#include "engine/fast_search_budget.h"
#include "engine/fast_search_numbers.h"
#include "engine/fast_search_tables.h"
#include "engine/search.h"

namespace varnex::fast {

// Constraint evaluations the bounds may spend on one search, a few
// milliseconds; where they have not settled the search by then, they are not
// cutting enough to pay for themselves, and the search goes on without them.
constexpr uint64_t kBoundWork = 300000;
// Once the bounds have made kBoundProbe evaluations, they stay only while
// the steps they saved the search are at least kBoundYield times that. An
// evaluation costs several divisions, about what eight plain steps cost
// where runs of values are counted in bulk.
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

  // The current pass (its number, the cycles of each wheel) and the
  // candidate being built.
  int pass = 0;
  Progression firstCycle[kMaxTerms];
  Progression laterCycle[kMaxTerms];
  Coefficient x[kMaxTerms];
  // part[k][j]: sum(mu[j][i] * x[pivot i]) over the pivots i < k, for the
  // terms that are not pivots; kept current as pivots are assigned.
  Int part[kMaxTerms + 1][kMaxTerms];
  // Complete candidates checked so far (see SameSubtrees).
  uint64_t leaves = 0;

  // The budget (fast_search_budget.h) and the paths taken.
  StepBudget budget;                             // every step is spent through budget.Spend
  uint64_t paths[int(SearchPath::kCount)] = {};  // how often each path was taken

  // The bounds (fast_search_bounds.cpp).
  Int restMin[kMaxTerms][kMaxTerms + 1];  // see SetRests
  Int restMax[kMaxTerms][kMaxTerms + 1];
  uint64_t subtree[kMaxTerms + 1];  // see SetSubtree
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
  // Constraints and residue sets the bounds have evaluated; past kBoundWork,
  // or once they save too few steps for it (kBoundYield), the bounds are
  // dropped for the rest of the search, which then runs as without them.
  uint64_t boundWork = 0;
  uint64_t saved = 0;        // steps of the search without bounds that they ruled out
  bool boundsReady = false;  // SetRests and SetSubtree done for this pass
  // Per level: how often BoundPairs was asked, and how often it narrowed
  // the values (see kPairsYield).
  uint32_t pairsAsked[kMaxTerms] = {};
  uint32_t pairsNarrowed[kMaxTerms] = {};

  // The line of the last pivot (fast_search_lines.cpp).
  // The whole-number conditions of the wheels after the last pivot and of
  // the products derived from them, solved for the last pivot.
  LinearCongruence<Int> lineWheel[kMaxTerms];
  LinearCongruence<Int> lineLinked[kMaxTerms];
  int lines = 0;  // lines solved so far
  // Those of them with a modulus above 1, and the last pivot's own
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

  // Cycle counts, chains and walks (fast_search_walks.cpp); nextWheel also
  // serves the bounds' charge.
  // Per pivot wheel followed by a wheel that is not a pivot: that wheel's
  // whole-number condition solved for the pivot (see NextWheel).
  LinearCongruence<Int> nextWheel[kMaxTerms];
  // And "the pivot's own step times i is a given residue" solved for i,
  // modulo what nextWheel leaves (see AcceptedByNext).
  LinearCongruence<Int> nextStep[kMaxTerms];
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
  // Per level: how often CycleLeadsOn was asked on behalf of it, and how
  // often the answer was to visit after all. Where that is three times in
  // four or more, the question costs more than it saves (a "no" saves the
  // visits it answers for, a "visit" repeats the work it did), and is asked
  // only now and then (see kChainRetry), counted by chainSkipped.
  uint32_t chainAsked[kMaxTerms] = {};
  uint32_t chainVisited[kMaxTerms] = {};
  uint32_t chainSkipped[kMaxTerms] = {};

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

  // Whether Bound still asks BoundPairs at level lv (see kPairsYield).
  bool PairsPay(int lv) const {
    return pairsAsked[lv] < kPairsProbe || kPairsYield * pairsNarrowed[lv] >= pairsAsked[lv];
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

  // How many values of p lie in [lo, hi].
  static Int CountIn(const Progression& p, Int lo, Int hi) {
    if (hi > p.last) hi = p.last;
    if (lo < p.first) lo = p.first;
    if (lo > hi) return 0;
    const Int from = p.first + CeilDiv<Int>(lo - p.first, p.step) * p.step;
    return from > hi ? 0 : (hi - from) / p.step + 1;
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

  // Of the `checks` determined wheels from level `from`, the first that
  // refuses its numerator, numerator(c, wheel); `checks` when none does.
  template <typename Numerator>
  int FirstRefusing(int from, int checks, Numerator numerator) const {
    int c = 0;
    while (c < checks && Whole(w.wheel[from + c], numerator(c, w.wheel[from + c]))) ++c;
    return c;
  }

  // The line of the last pivot (fast_search_lines.cpp).
  void PrepareLines();
  bool LineResidue(int i, Int first, Int* r) const;
  bool RunningResidue(int i, Int first, Int* r);
  static bool StepResidue(const LineCongruence& e, Int delta, Running* run);
  Int FirstFrom(Int first, Int r);
  bool SolvePreparedLine(Int first, Int lo, Int hi, Int r0, Int* value);
  bool SolveLine(int lv, const Progression& range);
  bool Complete(int lv, Int value);

  // The bounds and what they save (fast_search_bounds.cpp).
  void SetResidues();
  bool Reachable(int lv, int k, bool fromStart);
  bool Settled(int lv, int k);
  bool Bound(int lv, int k, Int* lo, Int* hi);
  bool BoundPairs(int k, Int* lo, Int* hi);
  void SetRests();
  void Charge(int lv, int k, const Progression& values);
  void ChargeSteps(int lv, int k, const Progression& values);
  bool LinkedCongruence(int p, int r, int k, LineSolver<Int>* line, bool* none) const;
  void SetSubtree();

  // Cycle counts and chains (fast_search_walks.cpp).
  bool AcceptedByNext(int lv, int k, Int a, Int first, Int mod, Int* u, Int* step, Int* last) const;
  bool Cycle(int lv, int k, const Progression& range);
  bool CountedLeadsOn(int from, int lv, int k, Int n, Int a1, Int a2, uint64_t* steps,
                      const Deeper& deeper);
  bool CycleLeadsOn(int lv, int k, Int n, Int a1, Int a2, uint64_t* steps, const Deeper* deeper);

  // Pair and triple walks (fast_search_walks.cpp).
  const PairWalk& PreparedPairs(int lv, const Progression& range);
  static Int FirstOfRow(const PairWalk& p, Int d);
  static Int FirstInRange(const PairWalk& p, Int d, Int start);
  bool WalkPairs(int lv, const Progression& range, Outer* outer = nullptr);
  bool AnyPasses(const PairWalk& p, Int rows, Int d, Int start, int checks, int from,
                 const Int* checkStart, const Int* checkByRow, const Int* checkByU,
                 uint64_t* refused) const;
  bool WalkTriples(int lv, const Progression& range);

  // The walk over the wheels (fast_search.cpp).
  bool Visit(int lv, bool moved);
  bool SameSubtrees(int lv, int known, const Progression& range, const Progression& skippedAbove);
  int FixedWheelRefusing(int lv, int k);
};

// The entry points of the parts, each instantiated by the file that defines
// it (see above), for both widths.
extern template bool Searcher<int64_t>::Visit(int, bool);
extern template bool Searcher<int64_t>::SolveLine(int, const Progression&);
extern template void Searcher<int64_t>::SetResidues();
extern template bool Searcher<int64_t>::Reachable(int, int, bool);
extern template bool Searcher<int64_t>::Settled(int, int);
extern template bool Searcher<int64_t>::Bound(int, int, int64_t*, int64_t*);
extern template void Searcher<int64_t>::SetRests();
extern template void Searcher<int64_t>::Charge(int, int, const Progression&);
extern template void Searcher<int64_t>::SetSubtree();
extern template bool Searcher<int64_t>::Cycle(int, int, const Progression&);
extern template bool Searcher<int64_t>::WalkPairs(int, const Progression&, Outer*);
extern template bool Searcher<int64_t>::WalkTriples(int, const Progression&);
extern template bool Searcher<__int128>::Visit(int, bool);
extern template bool Searcher<__int128>::SolveLine(int, const Progression&);
extern template void Searcher<__int128>::SetResidues();
extern template bool Searcher<__int128>::Reachable(int, int, bool);
extern template bool Searcher<__int128>::Settled(int, int);
extern template bool Searcher<__int128>::Bound(int, int, __int128*, __int128*);
extern template void Searcher<__int128>::SetRests();
extern template void Searcher<__int128>::Charge(int, int, const Progression&);
extern template void Searcher<__int128>::SetSubtree();
extern template bool Searcher<__int128>::Cycle(int, int, const Progression&);
extern template bool Searcher<__int128>::WalkPairs(int, const Progression&, Outer*);
extern template bool Searcher<__int128>::WalkTriples(int, const Progression&);

}  // namespace varnex::fast
