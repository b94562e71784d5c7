// The exact answer and the exact pivot form, in fractions of any size: the
// null space by Gauss-Jordan elimination over the rationals, and for several
// independent balancings a positive one of smallest sum by the simplex method.
#include "engine/exact_balancing.h"

#include <vector>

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

// Scales a rational vector to whole numbers without a common factor.
void Primitive(const BigRational* v, int n, BigInt* out) {
  BigInt scale = 1;
  for (int i = 0; i < n; ++i) scale = lcm(scale, Denominator(v[i]));
  BigInt common = 0;
  for (int i = 0; i < n; ++i) {
    out[i] = Numerator(v[i]) * (scale / Denominator(v[i]));
    common = gcd(common, out[i]);
  }
  if (common > 1) {
    for (int i = 0; i < n; ++i) out[i] /= common;
  }
}

// Dense simplex tableau for: minimise cost . x subject to rows x = rhs, x >= 0.
// Bland's rule, so it always terminates.
struct Simplex {
  QMatrix t;  // last column: right-hand side
  std::vector<int> basic;
  int vars;

  Simplex(int rows, int variables) : t(rows, variables + 1), basic(size_t(rows)), vars(variables) {}

  void Pivot(int r, int c) {
    const BigRational lead = t.at(r, c);
    for (int j = 0; j <= vars; ++j) t.at(r, j) /= lead;
    for (int i = 0; i < t.rows; ++i) {
      if (i == r || Sign(t.at(i, c)) == 0) continue;
      const BigRational factor = t.at(i, c);
      for (int j = 0; j <= vars; ++j) t.at(i, j) -= factor * t.at(r, j);
    }
    basic[size_t(r)] = c;
  }

  // Runs to the optimum of cost over the columns allowed to enter.
  void Minimise(const std::vector<BigRational>& cost, const std::vector<bool>& mayEnter) {
    for (;;) {
      int enter = -1;
      for (int j = 0; j < vars && enter < 0; ++j) {
        if (!mayEnter[size_t(j)]) continue;
        BigRational reduced = cost[size_t(j)];
        for (int i = 0; i < t.rows; ++i) reduced -= cost[size_t(basic[size_t(i)])] * t.at(i, j);
        if (Sign(reduced) < 0) enter = j;
      }
      if (enter < 0) return;
      int leave = -1;
      BigRational best;
      for (int i = 0; i < t.rows; ++i) {
        if (Sign(t.at(i, enter)) <= 0) continue;
        BigRational ratio = t.at(i, vars) / t.at(i, enter);
        if (leave < 0 || ratio < best ||
            (ratio == best && basic[size_t(i)] < basic[size_t(leave)])) {
          leave = i;
          best = ratio;
        }
      }
      if (leave < 0) return;  // unbounded; cannot happen for a sum of coefficients >= 1
      Pivot(leave, enter);
    }
  }
};

// Several independent balancings. Over pivot coordinates c_P = 1 + z with
// z >= 0, every coefficient is a linear function of z; minimise the sum of
// all coefficients subject to each being at least 1.
bool PositiveBalancing(const QMatrix& nullSpace, BigInt* out) {
  QMatrix g = nullSpace;
  const int d = g.rows, terms = g.cols;
  int order[kMaxTerms], pivots[kMaxTerms];
  NaturalOrder(terms, order);
  RowReduce(g, order, pivots);
  bool isPivot[kMaxTerms] = {};
  for (int i = 0; i < d; ++i) isPivot[pivots[i]] = true;

  // Columns: z_0..z_{d-1}, one surplus per row, one artificial per row.
  const int m = terms - d;
  Simplex s(m, d + 2 * m);
  int r = 0;
  for (int j = 0; j < terms; ++j) {
    if (isPivot[j]) continue;
    BigRational rhs = 1;
    for (int i = 0; i < d; ++i) rhs -= g.at(i, j);
    // sum_i g[i][j] z_i - surplus = rhs, made non-negative on the right.
    const int sign = Sign(rhs) < 0 ? -1 : 1;
    for (int i = 0; i < d; ++i) s.t.at(r, i) = sign * g.at(i, j);
    s.t.at(r, d + r) = -sign;
    s.t.at(r, d + m + r) = 1;
    s.t.at(r, s.vars) = sign * rhs;
    s.basic[size_t(r)] = d + m + r;
    ++r;
  }
  std::vector<BigRational> cost(size_t(s.vars));
  std::vector<bool> mayEnter(size_t(s.vars), true);
  for (int c = d + m; c < s.vars; ++c) cost[size_t(c)] = 1;
  s.Minimise(cost, mayEnter);
  for (int row = 0; row < m; ++row) {
    if (s.basic[size_t(row)] >= d + m && Sign(s.t.at(row, s.vars)) != 0) return false;
  }
  // Drive artificials at level 0 out of the basis, then keep them out.
  for (int row = 0; row < m; ++row) {
    if (s.basic[size_t(row)] < d + m) continue;
    for (int c = 0; c < d + m; ++c) {
      if (Sign(s.t.at(row, c)) != 0) {
        s.Pivot(row, c);
        break;
      }
    }
  }
  for (int c = 0; c < s.vars; ++c) {
    mayEnter[size_t(c)] = c < d + m;
    cost[size_t(c)] = 0;
  }
  for (int i = 0; i < d; ++i) {
    for (int j = 0; j < terms; ++j) cost[size_t(i)] += g.at(i, j);
  }
  s.Minimise(cost, mayEnter);

  std::vector<BigRational> z(static_cast<size_t>(d));
  for (int row = 0; row < m; ++row) {
    if (s.basic[size_t(row)] < d) z[size_t(s.basic[size_t(row)])] = s.t.at(row, s.vars);
  }
  std::vector<BigRational> c(static_cast<size_t>(terms));
  for (int j = 0; j < terms; ++j) {
    for (int i = 0; i < d; ++i) c[size_t(j)] += g.at(i, j) * (1 + z[size_t(i)]);
  }
  Primitive(c.data(), terms, out);
  return true;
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
  const QMatrix nullSpace = NullSpace(eq, reactants, terms, elements);
  const int d = nullSpace.rows;
  if (d == 0) return false;
  if (d > 1) return PositiveBalancing(nullSpace, coefficients);
  Primitive(&nullSpace.cells[0], terms, coefficients);
  const int sign = Sign(coefficients[0]);
  for (int t = 0; t < terms; ++t) {
    if (sign == 0 || Sign(coefficients[t]) != sign) return false;
  }
  for (int t = 0; t < terms; ++t) coefficients[t] = abs(coefficients[t]);
  return true;
}

}  // namespace varnex
