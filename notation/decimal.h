// Whole numbers of any size in decimal, as a string of their own. Boost's
// own str() trips a false -Wrestrict warning of GCC 12 when inlined.
#pragma once

#include <string>

#include "engine/exact_number.h"
#include "notation/json_text.h"

namespace varnex::notation {

inline std::string Decimal(const BigInt& v) {
  std::string out;
  AppendInteger(v, &out);
  return out;
}

}  // namespace varnex::notation
