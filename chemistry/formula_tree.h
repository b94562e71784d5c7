// A formula's structure as typed: parts joined by hydrate dots, each a list
// of units (an element with its count, or a bracket group with its
// multiplier). Internal to the chemistry layer.
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <span>
#include <vector>

#include "notation/reading.h"

namespace varnex::chemistry {

struct Unit {
  int element = -1;  // -1 for a group
  int64_t count = 1;
  std::vector<Unit> inner;  // a group's units
  bool bracket = false;     // a group typed in brackets
};

// A run of units: a part's, or a group's inner ones.
using UnitSpan = std::span<const Unit>;
template <class List>
UnitSpan SpanOf(const List& units) {
  return {units.data(), units.size()};
}

struct Part {
  int64_t multiplier = 1;
  // Kept in place for the handful of units of most formulas.
  boost::container::small_vector<Unit, 8> units;
};
using Parts = boost::container::small_vector<Part, 2>;

// The parts of a term's formula; when the structure cannot be read back to
// the reading's counts, one part with the term's merged counts.
Parts FormulaParts(const notation::Reading& reading, const notation::Term& term);

}  // namespace varnex::chemistry
