// An equation balanced by the engine, with the links and the pivot form its
// search starts from: what the search tests and benchmarks run the search on.
#pragma once

#include <string_view>

#include "engine/chem_equation.h"
#include "engine/search.h"

namespace varnex {

struct PreparedSearch {
  CChemEquation eq;
  LinkTable links;
  PivotForm form;
  bool searched = false;  // false for equations that never reach the search

  explicit PreparedSearch(std::string_view text) {
    eq.SetEquation(text.data(), text.size());
    eq.Balance();
    // Only balanceable equations reach the search.
    if (eq.m_error != 0) return;
    BuildLinks(eq, CChemEquation::CountReactants(eq.m_input), eq.m_termCount, eq.m_elementCount,
               &links);
    SearchPivotForm(eq, links, &form);
    searched = true;
  }
};

}  // namespace varnex
