// The tables of the fast search: per equation, which term each wheel is,
// which wheels are pivots and which are determined, the products derived
// from each wheel, and where each special walk of the search applies
// (pairAt, tripleAt, walkChecks, chainAt, chainGap, fixedAfter, sameBelow).
//
// Contract: made once per equation by Wheels::Prepare from the links and the
// pivot form; read only afterwards; nothing here depends on the integer
// width or on the pass. A table entry says where a walk may run, never
// whether it pays (the searcher decides that as it goes).
#pragma once

#include "engine/limits.h"
#include "engine/null_space.h"
#include "engine/search.h"

namespace varnex::fast {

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
  // it can take (see Wheels::Prepare).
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

  // Fills the tables for one equation (see fast_search_tables.cpp).
  void Prepare(const LinkTable& links, const PivotForm& form);

  // The wheel at level lv when it is there and not a pivot; -1 otherwise.
  int DeterminedAt(int lv) const {
    return lv < count && pivotIndex[wheel[lv]] < 0 ? wheel[lv] : -1;
  }

  // No product derived from the wheel at level lv refuses a value.
  bool TakesAll(int lv) const { return linkedCount[lv] == 0 || linksAcceptAll[lv]; }
};

}  // namespace varnex::fast
