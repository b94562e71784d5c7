// The pivot form of the null space.
//
// The pivots of the null space, taken greedily in a given order, are the
// columns left free when the composition matrix is reduced taking its own
// pivot columns greedily in the reverse order (a basis and its complement).
// So one elimination of the signed matrix, each row kept without a common
// factor, gives every dependent coordinate as -sum(a[f] * c[f]) / a[d] over
// the free columns f. In machine words every product and difference is
// checked for overflow; on overflow the form is built in numbers of any size.
#include "solver/pivot_form.h"

#include <vector>

#include "solver/elimination.h"
#include "solver/whole_numbers.h"

namespace varnex {

namespace {

constexpr int64_t kSmallLimit = int64_t(1) << 31;
constexpr int64_t kFitLimit = INT64_MAX;

// Whether v fits in 64 bits and needs at most 31.
void Measure(int64_t v, PivotForm* form) {
  if (v >= kSmallLimit || v <= -kSmallLimit) form->small = false;
}
void Measure(const BigInt& v, PivotForm* form) {
  if (abs(v) > kFitLimit) form->fits = false;
  if (abs(v) >= kSmallLimit) form->small = false;
}
int64_t Word(int64_t v, const PivotForm&) { return v; }
int64_t Word(const BigInt& v, const PivotForm& form) {
  return form.fits ? static_cast<int64_t>(v) : 0;
}

// The form from a copy a of the signed matrix in Cell; false when the
// elimination overflows.
template <class Cell>
bool FormFrom(Cell* a, const SignedMatrix& m, const int* order, PivotForm* form) {
  const int terms = m.terms;
  for (int e = 0; e < m.rows; ++e) MakePrimitive(a + e * terms, terms);
  int reversed[kFormTerms], pivotCol[kFormTerms];
  for (int k = 0; k < terms; ++k) reversed[k] = order[terms - 1 - k];
  const int rank = Eliminate(a, m.rows, terms, Pivots::kInOrder, reversed, pivotCol);
  if (rank < 0) return false;

  int rowOf[kFormTerms];
  for (int t = 0; t < terms; ++t) rowOf[t] = -1;
  for (int r = 0; r < rank; ++r) rowOf[pivotCol[r]] = r;
  form->terms = terms;
  form->dimension = terms - rank;
  int d = 0;
  for (int k = 0; k < terms; ++k) {
    if (rowOf[order[k]] < 0) form->pivots[d++] = order[k];
  }
  form->small = true;
  form->fits = true;
  // Every entry is measured before any is stored, so that none is stored
  // from a form that does not fit.
  for (int pass = 0; pass < 2; ++pass) {
    for (int j = 0; j < terms; ++j) {
      const int r = rowOf[j];
      if (r < 0) {
        // A pivot coordinate is itself.
        if (pass == 0) continue;
        form->den[j] = 1;
        for (int i = 0; i < d; ++i) form->mu[j][i] = form->pivots[i] == j ? 1 : 0;
        continue;
      }
      // The pivot is positive.
      const Cell& p = a[r * terms + j];
      if (pass == 0) {
        Measure(p, form);
      } else {
        form->den[j] = form->fits ? Word(p, *form) : 1;
      }
      for (int i = 0; i < d; ++i) {
        const Cell v = -a[r * terms + form->pivots[i]];
        if (pass == 0) {
          Measure(v, form);
        } else {
          form->mu[j][i] = Word(v, *form);
        }
      }
    }
  }
  return true;
}

}  // namespace

void BuildPivotForm(const SignedMatrix& m, const int* order, PivotForm* form) {
  int64_t a[kFormRows * kFormTerms];
  for (int k = 0; k < m.rows * m.terms; ++k) a[k] = m.cells[k];
  form->exact = false;
  if (!FormFrom(a, m, order, form)) BuildPivotFormExact(m, order, form);
}

void BuildPivotFormExact(const SignedMatrix& m, const int* order, PivotForm* form) {
  std::vector<BigInt> a(m.cells, m.cells + m.rows * m.terms);
  FormFrom(a.data(), m, order, form);
  form->exact = true;
}

int PositiveLine(const PivotForm& form, int64_t* coefficients) {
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
