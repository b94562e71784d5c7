// The pivot form of the null space in machine integers.
//
// The pivots of the null space, taken greedily in a given order, are the
// columns left free when the composition matrix is reduced taking its own
// pivot columns greedily in the reverse order (a basis and its complement).
// So one fraction-free Gauss-Jordan elimination of the signed matrix, each
// row kept without a common factor, gives every dependent coordinate as
// -sum(a[f] * c[f]) / a[d] over the free columns f. Every product and
// difference is checked for overflow; on overflow the exact form is built.
#include "engine/null_space.h"

#include "engine/whole_numbers.h"

namespace varnex {

namespace {

constexpr int64_t kSmallLimit = int64_t(1) << 31;

// Divides a row by the greatest common divisor of its entries.
void MakePrimitive(int64_t* row, int cols) {
  int64_t g = 0;
  for (int j = 0; j < cols && g != 1; ++j) g = GcdOf(g, row[j]);
  if (g > 1) {
    for (int j = 0; j < cols; ++j) row[j] /= g;
  }
}

// Reduces a (rows x cols) taking pivot columns in colOrder; fills pivotCol
// and *rank. False when a number outgrows 64 bits.
bool Reduce(int64_t (*a)[kMaxTerms], int rows, int cols, const int* colOrder, int* pivotCol,
            int* rank) {
  int r = 0;
  for (int k = 0; k < cols && r < rows; ++k) {
    const int c = colOrder[k];
    int pick = r;
    while (pick < rows && a[pick][c] == 0) ++pick;
    if (pick == rows) continue;
    if (pick != r) {
      for (int j = 0; j < cols; ++j) {
        const int64_t t = a[r][j];
        a[r][j] = a[pick][j];
        a[pick][j] = t;
      }
    }
    const int64_t p = a[r][c];
    for (int i = 0; i < rows; ++i) {
      const int64_t f = a[i][c];
      if (i == r || f == 0) continue;
      for (int j = 0; j < cols; ++j) {
        int64_t x, y;
        // INT64_MIN is refused too, so that every entry can be negated.
        if (__builtin_mul_overflow(a[i][j], p, &x) || __builtin_mul_overflow(a[r][j], f, &y) ||
            __builtin_sub_overflow(x, y, &a[i][j]) || a[i][j] == INT64_MIN) {
          return false;
        }
      }
      MakePrimitive(a[i], cols);
    }
    pivotCol[r++] = c;
  }
  *rank = r;
  return true;
}

bool MachineForm(const CChemEquation& eq, int reactants, int terms, int elements, const int* order,
                 PivotForm* form) {
  int64_t a[kMaxElements][kMaxTerms];
  for (int e = 0; e < elements; ++e) {
    for (int t = 0; t < terms; ++t) {
      a[e][t] = t < reactants ? eq.m_matrix[t][e] : -int64_t(eq.m_matrix[t][e]);
    }
    MakePrimitive(a[e], terms);
  }
  int reversed[kMaxTerms], pivotCol[kMaxTerms], rank = 0;
  for (int k = 0; k < terms; ++k) reversed[k] = order[terms - 1 - k];
  if (!Reduce(a, elements, terms, reversed, pivotCol, &rank)) return false;

  int rowOf[kMaxTerms];
  for (int t = 0; t < terms; ++t) rowOf[t] = -1;
  for (int r = 0; r < rank; ++r) rowOf[pivotCol[r]] = r;
  form->terms = terms;
  form->dimension = terms - rank;
  int d = 0;
  for (int k = 0; k < terms; ++k) {
    if (rowOf[order[k]] < 0) form->pivots[d++] = order[k];
  }
  form->small = true;
  for (int j = 0; j < terms; ++j) {
    const int r = rowOf[j];
    if (r < 0) {
      // A pivot coordinate is itself.
      form->den[j] = 1;
      for (int i = 0; i < d; ++i) form->mu[j][i] = form->pivots[i] == j ? 1 : 0;
      continue;
    }
    const int64_t p = a[r][j];
    form->den[j] = p < 0 ? -p : p;
    if (form->den[j] >= kSmallLimit) form->small = false;
    for (int i = 0; i < d; ++i) {
      const int64_t v = a[r][form->pivots[i]];
      form->mu[j][i] = p < 0 ? v : -v;
      if (form->mu[j][i] >= kSmallLimit || form->mu[j][i] <= -kSmallLimit) form->small = false;
    }
  }
  return true;
}

}  // namespace

void BuildPivotForm(const CChemEquation& eq, int reactants, int terms, int elements,
                    const int* order, PivotForm* form) {
  form->fits = true;
  form->exact = false;
  if (!MachineForm(eq, reactants, terms, elements, order, form)) {
    BuildPivotFormExact(eq, reactants, terms, elements, order, form);
  }
}

int PositiveLine(const PivotForm& form, Coefficient* coefficients) {
  if (!form.fits || form.dimension != 1) return -1;
  const int T = form.terms;
  int64_t scale = 1;
  for (int j = 0; j < T; ++j) {
    if (form.den[j] == 1) continue;
    const int64_t g = GcdOf(scale, form.den[j]);
    if (__builtin_mul_overflow(scale / g, form.den[j], &scale)) return -1;
  }
  int64_t common = 0;
  for (int j = 0; j < T; ++j) {
    const int64_t factor = form.den[j] == 1 ? scale : scale / form.den[j];
    if (__builtin_mul_overflow(form.mu[j][0], factor, &coefficients[j]) ||
        coefficients[j] == INT64_MIN) {
      return -1;
    }
    common = GcdOf(common, coefficients[j]);
  }
  // A one-dimensional space: every balancing is a multiple of this one, so
  // all of them are positive, up to sign, or none is.
  const bool negative = coefficients[0] < 0;
  for (int j = 0; j < T; ++j) {
    if (coefficients[j] == 0 || (coefficients[j] < 0) != negative) return 0;
    if (common != 1 || negative) coefficients[j] /= negative ? -common : common;
  }
  return 1;
}

}  // namespace varnex
