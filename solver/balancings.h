// Every balancing of an equation of any size, in exact whole numbers: the
// null space of its composition, the smallest balancing with positive whole
// coefficients, the independent reactions of a family, and why an equation
// has no positive balancing. Used by the textbook notation for equations of
// any size, and by the engine's exact answer.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/exact_number.h"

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

// Work counted, never timed. A step is about one machine-word operation of
// the simplex (a cell of a pivot; big numbers count by the square of their
// length), a branch of the search costs a few per term, a set of terms tried
// for a family a few per element. The default keeps the hardest equations of
// 100 terms within about 100 ms here; ordinary ones use a tiny part of it.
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
  // of smallest sum over all positive whole-number balancings (a minimum over
  // whole numbers, found by branch and bound on the exact linear relaxation).
  // Of several with that sum, the lexicographically smallest: the first
  // coefficient as small as it can be, then the second, and so on.
  std::vector<BigInt> coefficients;
  // kBalanced and kFamily: false when the work ran out before the smallest
  // sum was established; coefficients is then a positive balancing, not
  // known to be the smallest (nor the lexicographically first).
  // kNotPositive: false when the work ran out before a positive balancing
  // was found or ruled out (only for huge hostile compositions); the
  // explanations are then left empty.
  bool smallestProven = true;
  // kFamily: `dimension` independent balancings with non-negative
  // coefficients and inclusion-minimal support (no balancing of the same
  // kind uses only some of their terms), 0 for a term unused, without a
  // common factor: the reactions mixed in the equation. Those with the
  // fewest terms are chosen first (sets of terms by increasing size, each
  // size in lexicographic order), then shown ordered by the last term they
  // use. When the work runs out first, the rest come from linear programs
  // (still minimal support, not always the fewest terms), and fewer than
  // `dimension` may be given.
  Balancings family;
  // kNone and kNotPositive: the terms that are 0 in every balancing (for
  // kNone every term).
  std::vector<int> alwaysZero;
  // kNotPositive: the fewest terms that balance only on the other side of
  // the arrow: moving them across (terms of alwaysZero left out) gives a
  // balancing with every coefficient positive. Of a set and its complement
  // the smaller is named. Empty when moving terms does not help, or when no
  // such set was found within the work.
  std::vector<int> otherSide;
  // kNone: the first element (row) without which the other elements balance
  // with every coefficient positive; failing that, the first without which
  // some balancing exists; -1 when no single element is to blame or the work
  // ran out.
  int unequalElement = -1;
};

// Never throws; a composition whose counts do not match its size answers
// kNone with nothing named. Counts of any int64_t value are handled exactly.
BalanceAnswer SolveBalance(const Composition& c, uint64_t work = kDefaultWork);

// The smallest-sum positive whole-number balancing among the whole-number
// vectors of the rational span of basis (rows of equal length, dependent or
// zero rows allowed), ties as above; false when none has every coefficient
// positive (or, with *proven false, when the work ran out before one was
// found). *proven as above.
bool SmallestBalancing(const Balancings& basis, uint64_t work, std::vector<BigInt>* coefficients,
                       bool* proven);

}  // namespace varnex
