// The exact answer of an equation, in whole numbers of any size: used when
// the band search cannot reach a balancing, and when the machine-integer
// linear algebra overflows.
#pragma once

#include "engine/chem_equation.h"
#include "solver/exact_number.h"

namespace varnex {

// Work the engine spends at most on the smallest sum of several independent
// balancings, about a millisecond; where that is not enough to prove the
// smallest, the answer is the smallest met by then.
inline constexpr uint64_t kExactWork = 1000000;

// A balancing with every coefficient a positive whole number and no common
// factor: the only one when the balancings form a one-dimensional family,
// else the one of smallest sum (SmallestBalancing) within kExactWork. False
// when no balancing has all coefficients positive. Allocates; used off the
// common path.
bool ExactBalancing(const CChemEquation& eq, int reactants, int terms, int elements,
                    BigInt* coefficients);

}  // namespace varnex
