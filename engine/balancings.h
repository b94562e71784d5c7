// Every balancing of an equation of any size, in exact whole numbers: the
// null space of its composition, the smallest balancing with positive whole
// coefficients, the independent reactions of a family, and why an equation
// has no positive balancing. Used by the textbook notation for equations of
// any size, and by the engine's exact answer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/exact_number.h"

namespace varnex {

// How many of each element (or of the charge) each term holds. Terms
// 0..reactants-1 stand left of the arrow, the rest right of it.
struct Composition {
  int reactants = 0;
  int terms = 0;
  int elements = 0;             // rows; the charge, when present, is one of them
  std::vector<int64_t> counts;  // elements x terms, row by row
  int64_t at(int e, int t) const { return counts[size_t(e) * size_t(terms) + size_t(t)]; }
};

// One balancing per row: coefficient t of row r is rows[r][t]; a negative
// coefficient puts a term on the other side.
using Balancings = std::vector<std::vector<BigInt>>;

// The null space of the signed composition (left terms positive, right terms
// negative), as whole-number rows without a common factor, one per
// independent balancing.
Balancings NullSpaceBasis(const Composition& c);

// Work counted, never timed: a step is one pivot or one branch of a search.
// The default keeps every answer within about 100 ms on a slow machine.
inline constexpr uint64_t kDefaultWork = 5000000;

enum class BalanceKind {
  kBalanced,     // exactly one balancing up to scale, every coefficient positive
  kFamily,       // several independent balancings, at least one all positive
  kNone,         // no balancing but all zeros
  kNotPositive,  // balancings exist, none has every coefficient positive
};

struct BalanceAnswer {
  BalanceKind kind = BalanceKind::kNone;
  int dimension = 0;  // independent balancings
  // kBalanced and kFamily: positive whole numbers without a common factor,
  // of smallest sum over all positive whole-number balancings.
  std::vector<BigInt> coefficients;
  // False when the work ran out before the smallest sum was established;
  // coefficients is then a positive balancing, not known to be the smallest.
  bool smallestProven = true;
  // kFamily: independent balancings with non-negative coefficients, each
  // using as few terms as possible (0 for a term it does not use).
  Balancings family;
  // kNone and kNotPositive: terms that are 0 in every balancing, and terms
  // that balance only on the other side of the arrow.
  std::vector<int> alwaysZero;
  std::vector<int> otherSide;
  // kNone: an element (row) that cannot be made equal; -1 when none is named.
  int unequalElement = -1;
};

BalanceAnswer SolveBalance(const Composition& c, uint64_t work = kDefaultWork);

// The smallest-sum positive whole-number balancing within the span of basis;
// false when none has every coefficient positive. *proven as above.
bool SmallestBalancing(const Balancings& basis, uint64_t work, std::vector<BigInt>* coefficients,
                       bool* proven);

}  // namespace varnex
