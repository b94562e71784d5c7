// The coefficient search behind Solve, split into its parts so that tests and
// benchmarks can run each one on its own.
//
// Links: an element that occurs in exactly one reactant and one product fixes
// the ratio of that pair. Linked products are never enumerated; they are
// derived from their reactant. Every other term is free and enumerated band by
// band (1-6, 7-12, ..., 595-600) by an odometer whose last wheel turns fastest.
#pragma once

#include <cstdint>

#include "engine/chem_equation.h"
#include "engine/null_space.h"

namespace varnex {

// The links of one equation and the start values of the search.
struct LinkTable {
  int reactants = 0;                // R: terms 0 to R-1 are reactants
  int terms = 0;                    // T
  int elements = 0;                 // E
  Coefficient addvalue[kMaxTerms];  // step value of each term
  bool linked[kMaxTerms];           // a linked product: derived, never stepped
  // Ratio of a linked pair (reactant weight, product weight); 0 where none.
  // Only the first `terms` rows and columns are filled.
  int64_t reactantWeight[kMaxTerms][kMaxTerms];
  int64_t productWeight[kMaxTerms][kMaxTerms];
  // False when a weight grew past kMaxLinkWeight: the band search then cannot
  // meet a balanced candidate and is not run.
  bool usable = true;
};

// Runs pass(band, shift, lower, upper) for every pass of the band search in
// order, with the windows of each term, until it returns true. Band 0 makes
// one pass with every window 1..6. Band m from 1 on makes one pass per shift
// s: the term at T-1-s is held to 6m+1..6m+6, the terms before it to at most
// 6m, the terms after it to at most 6m+6.
// The value a wheel restarts from after a carry: a reactant the smallest
// multiple of its step value not below the lower bound, a product the lower
// bound itself.
inline Coefficient ResetValue(bool reactant, Coefficient step, Coefficient lower) {
  if (!reactant) return lower;
  const Coefficient k = (lower + step - 1) / step;
  return step * (k < 1 ? 1 : k);
}

// A linked product's coefficient derived from its reactant's: the integer
// division first, so it truncates.
inline Coefficient DerivedValue(Coefficient reactant, int64_t reactantWeight,
                                int64_t productWeight) {
  return (reactant / reactantWeight) * productWeight;
}

template <typename PassFn>
void ForEachPass(int terms, PassFn pass) {
  Coefficient lower[kMaxTerms], upper[kMaxTerms];
  for (int t = 0; t < terms; ++t) {
    lower[t] = 1;
    upper[t] = kBandWidth;
  }
  if (pass(0, 0, lower, upper)) return;
  for (int band = 1; band < kBandCount; ++band) {
    const Coefficient low = Coefficient(kBandWidth) * band + 1;
    const Coefficient high = Coefficient(kBandWidth) * band + kBandWidth;
    for (int shift = 0; shift < terms; ++shift) {
      for (int j = 0; j < terms; ++j) {
        const int sum = shift + j;
        lower[j] = sum == terms - 1 ? low : 1;
        upper[j] = sum < terms - 1 ? low - 1 : high;
      }
      if (pass(band, shift, lower, upper)) return;
    }
  }
}

// Builds the links, the ratio table and the step values from m_matrix.
void BuildLinks(const CChemEquation& eq, int reactants, int terms, int elements, LinkTable* links);

// The paths of the fast search (engine/fast_search.cpp describes each), and
// how often a search took each: what it ruled out or counted instead of
// visiting value by value.
enum class SearchPath {
  kLine,              // lines of the last pivot solved
  kPreparedLine,      // of those, solved with their congruences prepared once
  kSettledCut,        // pivot cycles ruled out by a later wheel fixed already
  kResidueCut,        // by the residues later wheels can reach
  kBoundCut,          // narrowed or ruled out by the windows of later wheels
  kPairBound,         // narrowed by two wheels after the last pivot together
  kBoundsDropped,     // 1 when the bounds stopped paying and were dropped
  kFixedWheel,        // pivot cycles refused whole by a wheel the pivot does not move
  kSameSubtree,       // subtrees counted as the same as the one before
  kPairWalk,          // pair walks
  kTripleWalk,        // triple walks
  kWalkCountedAhead,  // pair walks of a triple walk counted, not run
  kLaterCheck,        // values of a pair walk refused by a second or later checked wheel
  kCycle,             // pivot cycles counted by Cycle
  kSecondWheel,       // of those, checked against the wheel after the next too
  kCycleCount,        // next pivot cycles counted, not visited, asked by Cycle
  kWalkCycleCount,    // the same, asked by the pair walk
  kDeeperCount,       // of those asked, followed on into a later pivot's cycle
  kWideGap,           // through more than one determined wheel between two pivots
  kCount
};

// Where the band search stopped.
struct SearchOutcome {
  bool found = false;
  int band = -1;                                 // band of the balanced candidate
  int shift = -1;                                // shift of its pass (0 in band 0)
  uint64_t tests = 0;                            // candidates tested, the balanced one included
  bool stopped = false;                          // the test limit ran out first
  uint64_t steps = 0;                            // steps the fast search spent (its budget's unit)
  uint64_t paths[int(SearchPath::kCount)] = {};  // the fast search's paths taken

  uint64_t Taken(SearchPath path) const { return paths[int(path)]; }
};

// The name of a path, e.g. "pair walk" (for benchmarks and test messages).
const char* PathName(SearchPath path);

// The band search exactly as the odometer runs it: tests every candidate in
// order and stops at the first balanced one. On exhaustion, curvalue holds
// what the last carry left. Its cost grows with the power of the number of
// free terms; it is the reference the fast search is tested against, and
// maxTests lets a test stop it early.
SearchOutcome OdometerSearch(const CChemEquation& eq, const LinkTable& links, Coefficient* curvalue,
                             uint64_t maxTests = UINT64_MAX);

}  // namespace varnex

namespace varnex {

// What the fast search ended with.
enum class FastResult { kFound, kExhausted, kGaveUp };

// The order in which the fast search takes its pivots: the free terms in
// index order, then the linked products. Fills order[0..terms-1].
void SearchOrder(const LinkTable& links, int* order);

// The pivot form the fast search works with, in SearchOrder.
void SearchPivotForm(const CChemEquation& eq, const LinkTable& links, PivotForm* form);

// How the fast search cuts its tree.
enum class Pruning {
  kBounds,  // the null space bounds each wheel by the windows of the later ones
  kNone,    // only what each wheel itself admits (the reference for tests)
  // kBounds with every value of a cycle visited one by one, none counted in
  // bulk: the reference for the steps counted (tests).
  kBoundsStepwise,
};

// Finds the candidate the odometer meets first without visiting the ones that
// cannot balance; same coefficients, same band and shift. Spends at most
// budget steps; kGaveUp when that was not enough, or when the numbers of the
// equation need more than 31 bits in the pivot form.
FastResult FastSearch(const CChemEquation& eq, const LinkTable& links, const PivotForm& form,
                      Coefficient* curvalue, uint64_t budget, SearchOutcome* outcome,
                      Pruning pruning = Pruning::kBounds);

// Steps the engine spends at most on the fast search of one equation: a few
// tens of milliseconds here, five times what the slowest comparison case
// needs. Counted, never timed, so the answer never depends on the machine.
inline constexpr uint64_t kSearchBudget = 2000000;

}  // namespace varnex
