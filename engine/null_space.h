// The pivot form of an equation's null space (solver/pivot_form.h), made
// from the matrix the engine's pipeline built.
#pragma once

#include "engine/chem_equation.h"
#include "solver/pivot_form.h"

namespace varnex {

static_assert(kMaxTerms <= kFormTerms && kMaxElements <= kFormRows,
              "a pivot form holds every equation the engine reads");

// order lists the coordinates (terms) in the order pivots are chosen.
void BuildPivotForm(const CChemEquation& eq, int reactants, int terms, int elements,
                    const int* order, PivotForm* form);

// The same form computed in numbers of any size only, so that the two can be
// compared.
void BuildPivotFormExact(const CChemEquation& eq, int reactants, int terms, int elements,
                         const int* order, PivotForm* form);

}  // namespace varnex
