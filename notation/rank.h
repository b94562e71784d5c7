// The number of independent balancings of a composition, cheaply: the strict
// path needs it for every answer, the solver only for families.
#pragma once

#include "engine/balancings.h"

namespace varnex::notation {

// Terms minus the rank of the composition matrix. Exact: machine integers
// while they suffice, else the solver's null space.
int NullSpaceDimension(const Composition& c);

}  // namespace varnex::notation
