// The null space of the signed composition matrix, its pivot form, and an
// exact positive balancing.
#include "engine/null_space.h"

namespace varnex {

namespace {

// Reduces rows x cols of m to reduced row echelon form, taking pivot columns
// in the order colOrder gives; returns the rank and the pivot column of each
// pivot row.
int RowReduce(mpq_class (*m)[kMaxTerms], int rows, int cols, const int* colOrder, int* pivotCol) {
  int rank = 0;
  for (int k = 0; k < cols && rank < rows; ++k) {
    const int c = colOrder[k];
    int pick = -1;
    for (int r = rank; r < rows && pick < 0; ++r) {
      if (sgn(m[r][c]) != 0) pick = r;
    }
    if (pick < 0) continue;
    for (int j = 0; j < cols; ++j) swap(m[rank][j], m[pick][j]);
    const mpq_class lead = m[rank][c];
    for (int j = 0; j < cols; ++j) m[rank][j] /= lead;
    for (int r = 0; r < rows; ++r) {
      if (r == rank || sgn(m[r][c]) == 0) continue;
      const mpq_class factor = m[r][c];
      for (int j = 0; j < cols; ++j) m[r][j] -= factor * m[rank][j];
    }
    pivotCol[rank++] = c;
  }
  return rank;
}

// A basis of the null space: d vectors of length terms. Returns d.
int NullSpaceBasis(const CChemEquation& eq, int reactants, int terms, int elements,
                   mpq_class (*basis)[kMaxTerms]) {
  static_assert(kMaxElements >= kMaxTerms, "the basis shares the matrix's row count");
  mpq_class a[kMaxElements][kMaxTerms];
  for (int e = 0; e < elements; ++e) {
    for (int t = 0; t < terms; ++t) {
      a[e][t] = t < reactants ? eq.m_matrix[t][e] : -eq.m_matrix[t][e];
    }
  }
  int natural[kMaxTerms];
  for (int t = 0; t < terms; ++t) natural[t] = t;
  int pivotCol[kMaxTerms];
  const int rank = RowReduce(a, elements, terms, natural, pivotCol);
  bool isPivot[kMaxTerms] = {};
  for (int i = 0; i < rank; ++i) isPivot[pivotCol[i]] = true;

  int d = 0;
  for (int f = 0; f < terms; ++f) {
    if (isPivot[f]) continue;
    for (int t = 0; t < terms; ++t) basis[d][t] = 0;
    basis[d][f] = 1;
    for (int i = 0; i < rank; ++i) basis[d][pivotCol[i]] = -a[i][f];
    ++d;
  }
  return d;
}

// Scales a rational vector to whole numbers without a common factor.
void Primitive(const mpq_class* v, int n, mpz_class* out) {
  mpz_class scale = 1;
  for (int i = 0; i < n; ++i) scale = lcm(scale, v[i].get_den());
  mpz_class common = 0;
  for (int i = 0; i < n; ++i) {
    out[i] = v[i].get_num() * (scale / v[i].get_den());
    common = gcd(common, out[i]);
  }
  if (common > 1) {
    for (int i = 0; i < n; ++i) out[i] /= common;
  }
}

// Dense simplex tableau for: minimise cost . x subject to rows x = rhs, x >= 0.
// Bland's rule, so it always terminates. Small: at most 20 rows.
constexpr int kMaxVars = 3 * kMaxTerms;
struct Simplex {
  int rows = 0;
  int vars = 0;
  mpq_class t[kMaxTerms][kMaxVars + 1];  // last column: right-hand side
  int basic[kMaxTerms];

  void Pivot(int r, int c) {
    const mpq_class lead = t[r][c];
    for (int j = 0; j <= vars; ++j) t[r][j] /= lead;
    for (int i = 0; i < rows; ++i) {
      if (i == r || sgn(t[i][c]) == 0) continue;
      const mpq_class factor = t[i][c];
      for (int j = 0; j <= vars; ++j) t[i][j] -= factor * t[r][j];
    }
    basic[r] = c;
  }

  // Runs to the optimum of cost over the columns allowed to enter.
  void Minimise(const mpq_class* cost, const bool* mayEnter) {
    for (;;) {
      int enter = -1;
      for (int j = 0; j < vars && enter < 0; ++j) {
        if (!mayEnter[j]) continue;
        mpq_class reduced = cost[j];
        for (int i = 0; i < rows; ++i) reduced -= cost[basic[i]] * t[i][j];
        if (sgn(reduced) < 0) enter = j;
      }
      if (enter < 0) return;
      int leave = -1;
      mpq_class best;
      for (int i = 0; i < rows; ++i) {
        if (sgn(t[i][enter]) <= 0) continue;
        mpq_class ratio = t[i][vars] / t[i][enter];
        if (leave < 0 || ratio < best || (ratio == best && basic[i] < basic[leave])) {
          leave = i;
          best = ratio;
        }
      }
      if (leave < 0) return;  // unbounded; cannot happen for a sum of coefficients >= 1
      Pivot(leave, enter);
    }
  }
};

// Several independent balancings: with the pivots c_P = 1 + z (z >= 0) every
// coefficient is 1 + ... ; minimise the sum of all coefficients subject to
// each being at least 1.
bool PositiveBalancing(const mpq_class (*basis)[kMaxTerms], int d, int terms, mpz_class* out) {
  // Pivot form over the natural order: c_j = sum_i g[i][j] * c_{p_i}.
  mpq_class g[kMaxElements][kMaxTerms];
  for (int i = 0; i < d; ++i) {
    for (int j = 0; j < terms; ++j) g[i][j] = basis[i][j];
  }
  int natural[kMaxTerms];
  for (int t = 0; t < terms; ++t) natural[t] = t;
  int pivots[kMaxTerms];
  RowReduce(g, d, terms, natural, pivots);
  bool isPivot[kMaxTerms] = {};
  for (int i = 0; i < d; ++i) isPivot[pivots[i]] = true;

  Simplex s;
  s.rows = 0;
  // Columns: z_0..z_{d-1}, one surplus per row, one artificial per row.
  const int m = terms - d;
  s.vars = d + 2 * m;
  for (int j = 0; j < terms; ++j) {
    if (isPivot[j]) continue;
    const int r = s.rows++;
    mpq_class rhs = 1;
    for (int i = 0; i < d; ++i) rhs -= g[i][j];
    // sum_i g[i][j] z_i - surplus = rhs, made non-negative on the right.
    const int sign = sgn(rhs) < 0 ? -1 : 1;
    for (int c = 0; c <= s.vars; ++c) s.t[r][c] = 0;
    for (int i = 0; i < d; ++i) s.t[r][i] = sign * g[i][j];
    s.t[r][d + r] = -sign;
    s.t[r][d + m + r] = 1;
    s.t[r][s.vars] = sign * rhs;
    s.basic[r] = d + m + r;
  }
  mpq_class cost[kMaxVars];
  bool mayEnter[kMaxVars];
  for (int c = 0; c < s.vars; ++c) {
    cost[c] = c >= d + m ? 1 : 0;
    mayEnter[c] = true;
  }
  s.Minimise(cost, mayEnter);
  mpq_class infeasibility = 0;
  for (int r = 0; r < s.rows; ++r) {
    if (s.basic[r] >= d + m) infeasibility += s.t[r][s.vars];
  }
  if (sgn(infeasibility) != 0) return false;
  // Drive artificials at level 0 out of the basis, then keep them out.
  for (int r = 0; r < s.rows; ++r) {
    if (s.basic[r] < d + m) continue;
    for (int c = 0; c < d + m; ++c) {
      if (sgn(s.t[r][c]) != 0) {
        s.Pivot(r, c);
        break;
      }
    }
  }
  for (int c = 0; c < s.vars; ++c) {
    mayEnter[c] = c < d + m;
    cost[c] = 0;
  }
  for (int i = 0; i < d; ++i) {
    for (int j = 0; j < terms; ++j) cost[i] += g[i][j];
  }
  s.Minimise(cost, mayEnter);

  mpq_class z[kMaxTerms];
  for (int i = 0; i < d; ++i) z[i] = 0;
  for (int r = 0; r < s.rows; ++r) {
    if (s.basic[r] < d) z[s.basic[r]] = s.t[r][s.vars];
  }
  mpq_class c[kMaxTerms];
  for (int j = 0; j < terms; ++j) {
    c[j] = 0;
    for (int i = 0; i < d; ++i) c[j] += g[i][j] * (1 + z[i]);
  }
  Primitive(c, terms, out);
  return true;
}

}  // namespace

void BuildPivotForm(const CChemEquation& eq, int reactants, int terms, int elements,
                    const int* order, PivotForm* form) {
  mpq_class basis[kMaxElements][kMaxTerms];
  const int d = NullSpaceBasis(eq, reactants, terms, elements, basis);
  int pivotCol[kMaxTerms];
  RowReduce(basis, d, terms, order, pivotCol);
  form->dimension = d;
  form->small = true;
  const mpz_class limit = mpz_class(1) << 31;
  for (int i = 0; i < d; ++i) form->pivots[i] = pivotCol[i];
  for (int j = 0; j < terms; ++j) {
    mpz_class den = 1;
    for (int i = 0; i < d; ++i) den = lcm(den, basis[i][j].get_den());
    if (den >= limit) form->small = false;
    form->den[j] = form->small ? den.get_si() : 1;
    for (int i = 0; i < d; ++i) {
      mpz_class mu = basis[i][j].get_num() * (den / basis[i][j].get_den());
      if (abs(mu) >= limit) form->small = false;
      form->mu[j][i] = form->small ? mu.get_si() : 0;
    }
  }
}

bool ExactBalancing(const CChemEquation& eq, int reactants, int terms, int elements,
                    mpz_class* coefficients) {
  mpq_class basis[kMaxElements][kMaxTerms];
  const int d = NullSpaceBasis(eq, reactants, terms, elements, basis);
  if (d == 0) return false;
  if (d == 1) {
    Primitive(basis[0], terms, coefficients);
    const int sign = sgn(coefficients[0]);
    for (int t = 0; t < terms; ++t) {
      if (sgn(coefficients[t]) != sign || sign == 0) return false;
    }
    for (int t = 0; t < terms; ++t) coefficients[t] = abs(coefficients[t]);
    return true;
  }
  return PositiveBalancing(basis, d, terms, coefficients);
}

}  // namespace varnex
