// The band search as an odometer: the reference every faster search must
// agree with, candidate for candidate.
//
// Band 0 tries every free coefficient from 1 to 6. Band m from 1 on makes one
// pass per shift s; the term at T-1-s is held to 6m+1..6m+6, the terms before
// it to at most 6m, the terms after it to at most 6m+6. A pass starts at the
// step values, steps the last wheel, carries to the left, and re-derives the
// linked products from their reactants after every advance.
#include "engine/search.h"

namespace varnex {

namespace {

struct Odometer {
  const CChemEquation& eq;
  const LinkTable& links;
  Coefficient* cur;
  Coefficient lower[kMaxTerms] = {};
  Coefficient upper[kMaxTerms] = {};
  uint64_t tests = 0;
  uint64_t maxTests = UINT64_MAX;

  // Resets a wheel that has run past its window: a reactant to the smallest
  // multiple of its step not below the lower bound, a product to the bound.
  void Reset(int t) {
    if (t < links.reactants) {
      const Coefficient step = links.addvalue[t];
      Coefficient k = (lower[t] + step - 1) / step;
      cur[t] = step * (k < 1 ? 1 : k);
    } else {
      cur[t] = lower[t];
    }
  }

  void Rederive(int from) {
    for (int r = from; r < links.reactants; ++r) {
      for (int p = links.reactants; p < links.terms; ++p) {
        const int64_t rw = links.reactantWeight[r][p];
        if (rw > 0) cur[p] = (cur[r] / rw) * links.productWeight[r][p];
      }
    }
  }

  // One pass from the current values; true when it meets a balanced candidate.
  bool Pass() {
    const int last = links.terms - 1;
    int pos = last;
    for (;;) {
      if (tests == maxTests) return false;
      ++tests;
      if (eq.IsBalanced(links.reactants, links.terms, links.elements, cur) == 0) return true;
      if (!links.linked[pos] && cur[pos] < upper[pos]) {
        cur[pos] += links.addvalue[pos];
        continue;
      }
      while (pos >= 0 && (links.linked[pos] || cur[pos] >= upper[pos])) {
        if (!links.linked[pos]) Reset(pos);
        --pos;
      }
      if (pos < 0) return false;
      cur[pos] += links.addvalue[pos];
      if (pos < links.reactants) Rederive(pos);
      pos = last;
    }
  }
};

}  // namespace

SearchOutcome OdometerSearch(const CChemEquation& eq, const LinkTable& links,
                             Coefficient* curvalue, uint64_t maxTests) {
  const int T = links.terms;
  for (int t = 0; t < T; ++t) curvalue[t] = links.addvalue[t];
  SearchOutcome outcome;
  if (!links.usable || T < 2) return outcome;

  Odometer odo{eq, links, curvalue};
  odo.maxTests = maxTests;
  for (int t = 0; t < T; ++t) {
    odo.lower[t] = 1;
    odo.upper[t] = kBandWidth;
  }
  if (odo.Pass()) return SearchOutcome{true, 0, 0, odo.tests, false};
  if (odo.tests == maxTests) {
    outcome.tests = odo.tests;
    outcome.stopped = true;
    return outcome;
  }
  for (int band = 1; band < kBandCount; ++band) {
    const Coefficient low = Coefficient(kBandWidth) * band + 1;
    const Coefficient high = Coefficient(kBandWidth) * band + kBandWidth;
    for (int shift = 0; shift < T; ++shift) {
      for (int j = 0; j < T; ++j) {
        const int sum = shift + j;
        odo.lower[j] = sum == T - 1 ? low : 1;
        odo.upper[j] = sum < T - 1 ? low - 1 : high;
        curvalue[j] = links.addvalue[j];
      }
      if (odo.Pass()) return SearchOutcome{true, band, shift, odo.tests, false};
      if (odo.tests == maxTests) {
        outcome.tests = odo.tests;
        outcome.stopped = true;
        return outcome;
      }
    }
  }
  outcome.tests = odo.tests;
  return outcome;
}

}  // namespace varnex
