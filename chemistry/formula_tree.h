// A formula's structure as typed: parts joined by hydrate dots, each a list
// of units (an element with its count, or a bracket group with its
// multiplier). Internal to the chemistry layer.
#pragma once

#include <cstdint>
#include <vector>

#include "notation/reading.h"

namespace varnex::chemistry {

struct Unit {
  int element = -1;  // -1 for a group
  int64_t count = 1;
  std::vector<Unit> inner;  // a group's units
  bool bracket = false;     // a group typed in brackets
};

struct Part {
  int64_t multiplier = 1;
  std::vector<Unit> units;
};

// The parts of a term's formula; when the structure cannot be read back to
// the reading's counts, one part with the term's merged counts.
std::vector<Part> FormulaParts(const notation::Reading& reading, const notation::Term& term);

}  // namespace varnex::chemistry
