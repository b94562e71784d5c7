// The balance test and the small integer helpers of the search. Helpers return
// -1 when they have no result.
#include <cstdint>

#include "engine/chem_equation.h"
#include "solver/whole_numbers.h"

using namespace varnex;

int CChemEquation::IsBalanced(int reactantCount, int termCount, int elementCount,
                              const Coefficient* coefficients) const {
  if (elementCount <= 0) return -1;
  for (int e = 0; e < elementCount; ++e) {
    // Counts stay below 2^19 and coefficients below 2^63: 128 bits hold any sum.
    __int128 left = 0;
    __int128 right = 0;
    for (int t = 0; t < termCount; ++t) {
      __int128 atoms = __int128(m_matrix[t][e]) * coefficients[t];
      (t < reactantCount ? left : right) += atoms;
    }
    if (left != right) return -1;
  }
  return 0;
}

int64_t CChemEquation::Gcd(int64_t a, int64_t b) {
  if (a < 1 || b < 1) return -1;
  return GcdOf(a, b);
}

int64_t CChemEquation::Lcm(int64_t a, int64_t b) {
  const int64_t d = Gcd(a, b);
  if (d < 1) return -1;
  int64_t product;
  if (__builtin_mul_overflow(a / d, b, &product)) return -1;
  return product;
}

int CChemEquation::ReducePair(int64_t a, int64_t b, int64_t* newA, int64_t* newB) {
  const int64_t d = Gcd(a, b);
  if (d < 1) return -1;
  *newA = a / d;
  *newB = b / d;
  return 0;
}
