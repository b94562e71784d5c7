// Every balancing of an equation lies in the null space of its signed
// composition matrix (reactant columns positive, product columns negative).
// The fast search works with that space in pivot form, computed in machine
// integers by the solver's elimination; only when a number of the
// elimination outgrows 64 bits is it computed again in numbers of any size.
// Nothing here allocates on the machine-integer path.
#pragma once

#include <cstdint>

namespace varnex {

// The largest matrix a pivot form is made from: terms (columns) and element
// rows.
inline constexpr int kFormTerms = 20;
inline constexpr int kFormRows = 50;

// The null space written in terms of some of its coordinates, the pivots:
// every balancing c satisfies c[j] = sum_i mu[j][i] * c[pivots[i]] / den[j].
// Pivots are taken greedily in the order given, so a coordinate that follows
// its pivots in that order depends only on them.
struct PivotForm {
  int terms = 0;
  int dimension = 0;  // independent balancings
  int pivots[kFormTerms];
  int64_t mu[kFormTerms][kFormTerms];
  int64_t den[kFormTerms];  // positive
  // mu and den hold the form: every entry fits in 64 bits.
  bool fits = true;
  // And every entry needs at most 31 bits, as the fast search requires.
  bool small = true;
  // Machine integers overflowed and numbers of any size were used.
  bool exact = false;
};

// The signed composition: rows x terms entries, row by row, each below 2^62
// in absolute value (at most kFormRows x kFormTerms).
struct SignedMatrix {
  const int64_t* cells;
  int rows;
  int terms;
};

// order lists the coordinates (terms) in the order pivots are chosen.
void BuildPivotForm(const SignedMatrix& m, const int* order, PivotForm* form);

// The same form computed in numbers of any size only (the fallback of
// BuildPivotForm, kept callable so that the two can be compared).
void BuildPivotFormExact(const SignedMatrix& m, const int* order, PivotForm* form);

// The one balancing of a one-dimensional null space as positive whole
// numbers without a common factor. Returns 1 when it was written, 0 when some
// coefficient is zero or of the other sign (no positive balancing), -1 when
// the form does not fit machine integers or a coefficient outgrows them.
int PositiveLine(const PivotForm& form, int64_t* coefficients);

}  // namespace varnex
