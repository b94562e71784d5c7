// The exact answer in numbers of any size: from the whole-number null space,
// and for several independent balancings the positive one of smallest sum.
#include "engine/exact_balancing.h"

#include <vector>

#include "solver/balancings.h"

namespace varnex {

bool ExactBalancing(const CChemEquation& eq, int reactants, int terms, int elements,
                    BigInt* coefficients) {
  Composition c;
  c.reactants = reactants;
  c.terms = terms;
  c.elements = elements;
  c.counts.resize(size_t(elements) * size_t(terms));
  for (int e = 0; e < elements; ++e) {
    for (int t = 0; t < terms; ++t)
      c.counts[size_t(e) * size_t(terms) + size_t(t)] = eq.m_matrix[t][e];
  }
  const Balancings basis = NullSpaceBasis(c);
  if (basis.empty()) return false;
  std::vector<BigInt> found;
  if (basis.size() == 1) {
    // Every balancing is a multiple of this one.
    found = basis[0];
    const int sign = Sign(found[0]);
    for (BigInt& v : found) {
      if (sign == 0 || Sign(v) != sign) return false;
      v = abs(v);
    }
  } else {
    bool proven = false;
    if (!SmallestBalancing(basis, kExactWork, &found, &proven)) return false;
  }
  for (int t = 0; t < terms; ++t) coefficients[t] = found[size_t(t)];
  return true;
}

}  // namespace varnex
