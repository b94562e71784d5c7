// The step budget of the fast search.
//
// Contract: every step the search spends goes through StepBudget::Spend, one
// or many at a time, and nothing else lowers `left`. A step is what the plain
// enumeration spends on one visit (a wheel looked at, a line of the last
// pivot solved at 2 steps a wheel). Steps are counted, never timed, so that
// where the search gives up never depends on the machine.
//
// Two counts run side by side:
//   left       the steps this search may still spend (the budget it was given);
//   plainLeft  a lower bound on what the search without the bounds would
//              still have: each step spent here is one it spends too, and
//              each value the bounds rule out is charged as the steps that
//              search would at least have spent on it (SpendPlain).
// Once plainLeft is 0, that search has given up by this point; this one goes
// on for at most kStepsBeyond more steps (about a millisecond), then gives up
// too. So the bounds never make the search give up sooner than without them,
// and never let it run more than kStepsBeyond steps past that point.
#pragma once

#include <algorithm>
#include <cstdint>

namespace varnex::fast {

// Steps the search goes on for once the search without the bounds would
// have given up: about a millisecond at most.
inline constexpr uint64_t kStepsBeyond = 20000;

struct StepBudget {
  uint64_t left = 0;
  uint64_t plainLeft = 0;
  uint64_t beyond = kStepsBeyond;  // steps left once plainLeft is 0
  bool gaveUp = false;

  explicit StepBudget(uint64_t steps) : left(steps), plainLeft(steps) {}

  // Spends n steps, as n single steps would; false (and gaveUp) when the
  // budget runs out on the way, having spent what was left.
  bool Spend(uint64_t n) {
    if (n <= left && n <= plainLeft) {  // the common case
      left -= n;
      plainLeft -= n;
      return !gaveUp;
    }
    const uint64_t can = std::min(left, plainLeft + beyond);
    if (n > can) {
      n = can;
      gaveUp = true;
    }
    left -= n;
    const uint64_t plain = std::min(plainLeft, n);
    plainLeft -= plain;
    beyond -= n - plain;
    return !gaveUp;
  }

  // Takes count subtrees of `each` steps from plainLeft alone, down to 0:
  // what the search without the bounds would have spent on values the
  // bounds ruled out. Spends nothing of this search.
  void SpendPlain(uint64_t each, uint64_t count) {
    const unsigned __int128 cost = static_cast<unsigned __int128>(each) * count;
    plainLeft = cost >= plainLeft ? 0 : plainLeft - uint64_t(cost);
  }

  // n steps could be spent without giving up.
  bool Affords(uint64_t n) const { return left > n && plainLeft > n; }
};

}  // namespace varnex::fast
