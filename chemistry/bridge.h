// What the 双线桥 and 单线桥 diagrams draw: for each change of state, the
// reactant term it starts in and the product term it ends in, the states and
// the electrons, from the redox analysis.
#pragma once

#include <string>

#include "notation/answer.h"

namespace varnex::chemistry {

// A JSON array, one object per change of state: {"element": "Mn",
// "from_term": 0, "to_term": 3, "from": "+7", "to": "+2", "atoms": "2",
// "electrons_each": "5", "oxidation": false}; [] when the answer is not a
// balanced redox equation or a change cannot be placed on two terms.
std::string BridgeJson(const notation::Answer& answer);

}  // namespace varnex::chemistry
