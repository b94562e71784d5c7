// The band search as an odometer: the reference every faster search must
// agree with, candidate for candidate.
//
// A pass starts at the step values, steps the last wheel, carries to the
// left, and re-derives the linked products from their reactants after every
// advance. The passes and their windows are those of ForEachPass.
#include "engine/search.h"

namespace varnex {

namespace {

struct Odometer {
  const CChemEquation& eq;
  const LinkTable& links;
  Coefficient* cur;
  const Coefficient* lower = nullptr;  // the windows of the current pass
  const Coefficient* upper = nullptr;
  uint64_t tests = 0;
  uint64_t maxTests = UINT64_MAX;

  // Resets a wheel that has run past its window: a reactant to the smallest
  // multiple of its step not below the lower bound, a product to the bound.
  void Reset(int t) { cur[t] = ResetValue(t < links.reactants, links.addvalue[t], lower[t]); }

  void Rederive(int from) {
    for (int r = from; r < links.reactants; ++r) {
      for (int p = links.reactants; p < links.terms; ++p) {
        const int64_t rw = links.reactantWeight[r][p];
        if (rw > 0) cur[p] = DerivedValue(cur[r], rw, links.productWeight[r][p]);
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

SearchOutcome OdometerSearch(const CChemEquation& eq, const LinkTable& links, Coefficient* curvalue,
                             uint64_t maxTests) {
  const int T = links.terms;
  for (int t = 0; t < T; ++t) curvalue[t] = links.addvalue[t];
  SearchOutcome outcome;
  if (!links.usable || T < 2) return outcome;

  Odometer odo{eq, links, curvalue};
  odo.maxTests = maxTests;
  ForEachPass(T, [&](int band, int shift, const Coefficient* lower, const Coefficient* upper) {
    // Every pass starts from the step values.
    for (int t = 0; t < T; ++t) curvalue[t] = links.addvalue[t];
    odo.lower = lower;
    odo.upper = upper;
    if (odo.Pass()) {
      outcome.found = true;
      outcome.band = band;
      outcome.shift = shift;
      return true;
    }
    return odo.tests == maxTests;
  });
  outcome.tests = odo.tests;
  outcome.stopped = !outcome.found && odo.tests == maxTests;
  return outcome;
}

}  // namespace varnex
