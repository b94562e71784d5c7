// The number of independent balancings of a composition, cheaply: the strict
// path needs it for every answer, the exact balancings only for families.
#pragma once

#include "solver/balancings.h"

namespace varnex {

// The rank of the composition matrix without row skipRow (all rows when -1).
// Exact: the elimination in machine words while they suffice, else in
// numbers of any size.
int CompositionRank(const Composition& c, int skipRow = -1);

// Terms minus the rank of the composition matrix. Exact: the elimination in
// machine words while they suffice, else in numbers of any size.
int NullSpaceDimension(const Composition& c);

}  // namespace varnex
