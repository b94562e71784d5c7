// Exact linear algebra on the composition matrix: every balancing of an
// equation lies in the null space of the signed matrix (reactant rows
// positive, product rows negative). Computed once per equation in exact
// fractions; the numbers of an elimination over 20 terms and 50 elements do not fit in 64 bits.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/chem_equation.h"
#include "engine/exact_number.h"

namespace varnex {

// A small dense matrix of exact rationals, sized to the equation.
struct QMatrix {
  int rows = 0;
  int cols = 0;
  std::vector<BigRational> cells;
  QMatrix(int r, int c) : rows(r), cols(c), cells(size_t(r) * size_t(c)) {}
  BigRational& at(int r, int c) { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
  const BigRational& at(int r, int c) const { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
};

// A basis of the null space: one row per independent balancing.
QMatrix NullSpace(const CChemEquation& eq, int reactants, int terms, int elements);

// The null space written in terms of some of its coordinates, the pivots:
// every balancing c satisfies c[j] = sum_i mu[j][i] * c[pivots[i]] / den[j].
// Pivots are taken greedily in the order given, so a coordinate that follows
// its pivots in that order depends only on them.
struct PivotForm {
  int dimension = 0;
  int pivots[kMaxTerms];
  int64_t mu[kMaxTerms][kMaxTerms];
  int64_t den[kMaxTerms];
  // False when some mu or den needs more than 31 bits: the fast search then
  // cannot work in machine integers.
  bool small = true;
};

// order lists the coordinates in the order pivots are chosen.
void BuildPivotForm(const QMatrix& nullSpace, const int* order, PivotForm* form);

// A balancing with every coefficient a positive whole number and no common
// factor: the smallest one when the balancings form a one-dimensional family,
// else one of smallest sum. False when no balancing has all coefficients
// positive.
bool ExactBalancing(const QMatrix& nullSpace, BigInt* coefficients);

}  // namespace varnex
