#include "engine/null_space.h"

namespace varnex {

namespace {

// The signed composition of eq: reactant columns positive, product columns
// negative.
struct Signed {
  int64_t cells[kMaxElements * kMaxTerms];
  SignedMatrix matrix;
  Signed(const CChemEquation& eq, int reactants, int terms, int elements)
      : matrix{cells, elements, terms} {
    for (int e = 0; e < elements; ++e) {
      for (int t = 0; t < terms; ++t) {
        const int64_t v = eq.m_matrix[t][e];
        cells[e * terms + t] = t < reactants ? v : -v;
      }
    }
  }
};

}  // namespace

void BuildPivotForm(const CChemEquation& eq, int reactants, int terms, int elements,
                    const int* order, PivotForm* form) {
  const Signed m(eq, reactants, terms, elements);
  BuildPivotForm(m.matrix, order, form);
}

void BuildPivotFormExact(const CChemEquation& eq, int reactants, int terms, int elements,
                         const int* order, PivotForm* form) {
  const Signed m(eq, reactants, terms, elements);
  BuildPivotFormExact(m.matrix, order, form);
}

}  // namespace varnex
