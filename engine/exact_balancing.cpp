// The exact answer and the exact pivot form, in numbers of any size: the
// pivot form by Gauss-Jordan elimination over the rationals; the answer from
// the whole-number null space, and for several independent balancings the
// positive one of smallest sum.
#include "engine/exact_balancing.h"

#include <vector>

#include "engine/balancings.h"
#include "engine/null_space.h"

namespace varnex {

namespace {

// A small dense matrix of exact rationals, sized to the equation.
struct QMatrix {
  int rows = 0;
  int cols = 0;
  std::vector<BigRational> cells;
  QMatrix(int r, int c) : rows(r), cols(c), cells(size_t(r) * size_t(c)) {}
  BigRational& at(int r, int c) { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
  const BigRational& at(int r, int c) const { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
};

// Reduces m to reduced row echelon form, taking pivot columns in the order
// colOrder gives; returns the rank and the pivot column of each pivot row.
int RowReduce(QMatrix& m, const int* colOrder, int* pivotCol) {
  int rank = 0;
  for (int k = 0; k < m.cols && rank < m.rows; ++k) {
    const int c = colOrder[k];
    int pick = -1;
    for (int r = rank; r < m.rows && pick < 0; ++r) {
      if (Sign(m.at(r, c)) != 0) pick = r;
    }
    if (pick < 0) continue;
    for (int j = 0; j < m.cols; ++j) swap(m.at(rank, j), m.at(pick, j));
    const BigRational lead = m.at(rank, c);
    for (int j = 0; j < m.cols; ++j) m.at(rank, j) /= lead;
    for (int r = 0; r < m.rows; ++r) {
      if (r == rank || Sign(m.at(r, c)) == 0) continue;
      const BigRational factor = m.at(r, c);
      for (int j = 0; j < m.cols; ++j) m.at(r, j) -= factor * m.at(rank, j);
    }
    pivotCol[rank++] = c;
  }
  return rank;
}

void NaturalOrder(int n, int* order) {
  for (int i = 0; i < n; ++i) order[i] = i;
}

// A basis of the null space: one row per independent balancing.
QMatrix NullSpace(const CChemEquation& eq, int reactants, int terms, int elements) {
  QMatrix a(elements, terms);
  for (int e = 0; e < elements; ++e) {
    for (int t = 0; t < terms; ++t) {
      a.at(e, t) = t < reactants ? eq.m_matrix[t][e] : -eq.m_matrix[t][e];
    }
  }
  int order[kMaxTerms], pivotCol[kMaxTerms];
  NaturalOrder(terms, order);
  const int rank = RowReduce(a, order, pivotCol);
  bool isPivot[kMaxTerms] = {};
  for (int i = 0; i < rank; ++i) isPivot[pivotCol[i]] = true;

  QMatrix basis(terms - rank, terms);
  int d = 0;
  for (int f = 0; f < terms; ++f) {
    if (isPivot[f]) continue;
    basis.at(d, f) = 1;
    for (int i = 0; i < rank; ++i) basis.at(d, pivotCol[i]) = -a.at(i, f);
    ++d;
  }
  return basis;
}

}  // namespace

void BuildPivotFormExact(const CChemEquation& eq, int reactants, int terms, int elements,
                         const int* order, PivotForm* form) {
  QMatrix g = NullSpace(eq, reactants, terms, elements);
  const int d = g.rows;
  int pivotCol[kMaxTerms];
  RowReduce(g, order, pivotCol);
  form->terms = terms;
  form->dimension = d;
  form->small = true;
  form->fits = true;
  form->exact = true;
  const BigInt smallLimit = BigInt(1) << 31;
  const BigInt fitLimit = BigInt(1) << 63;
  for (int i = 0; i < d; ++i) form->pivots[i] = pivotCol[i];
  for (int j = 0; j < g.cols; ++j) {
    BigInt den = 1;
    for (int i = 0; i < d; ++i) den = lcm(den, Denominator(g.at(i, j)));
    if (den >= smallLimit) form->small = false;
    if (den >= fitLimit) form->fits = false;
    form->den[j] = form->fits ? static_cast<int64_t>(den) : 1;
    for (int i = 0; i < d; ++i) {
      BigInt mu = Numerator(g.at(i, j)) * (den / Denominator(g.at(i, j)));
      if (abs(mu) >= smallLimit) form->small = false;
      if (abs(mu) >= fitLimit) form->fits = false;
      form->mu[j][i] = form->fits ? static_cast<int64_t>(mu) : 0;
    }
  }
}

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
