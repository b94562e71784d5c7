// The one elimination of the solver: whole-number Gauss-Jordan elimination
// without fractions. It serves the pivot form of the null space, the integer
// rows of the exact balancings and the rank.
//
// Each pivot row is made positive at its pivot and without a common factor;
// every other row r becomes a * r - b * (pivot row), a and b the pivot and
// the row's entry divided by their greatest common divisor, and is then kept
// without a common factor. At the end each pivot row holds the only non-zero
// entry of its pivot column: the reduced echelon form, each row scaled to
// the smallest whole numbers, which does not depend on the rows chosen.
#pragma once

#include <cstdint>

#include "solver/exact_number.h"

namespace varnex {

enum class Pivots {
  // Pivot columns in the order given (0, 1, 2, ... when none is), each one
  // the first in that order independent of those before; in each column the
  // row with the smallest entry, which keeps the numbers small.
  kInOrder,
  // The pivot that fills in least (Markowitz): few entries in its row and
  // column among those not yet eliminated, then the shortest number. Sparse
  // matrices stay sparse and their numbers small.
  kLeastFill,
};

// Reduces the rows x cols matrix m, row by row, in place; pivotCol receives
// the pivot column of each of the first rank rows, and the rows after them
// are zero. Returns the rank, or -1 when a machine word would overflow (the
// matrix is then left half reduced). Machine words: every entry below 2^62
// in absolute value. Numbers of any size never fail.
template <class Cell>
int Eliminate(Cell* m, int rows, int cols, Pivots pivots, const int* order, int* pivotCol);

// Divides the row by the greatest common divisor of its entries; false when
// every entry is 0.
bool MakePrimitive(int64_t* row, int cols);
bool MakePrimitive(BigInt* row, int cols);

}  // namespace varnex
