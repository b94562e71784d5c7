// The common case in machine integers: an equation whose balancings are one
// line, every coefficient of one sign. The elimination in 64 bits with every
// product and difference checked for overflow; any overflow, or any other
// outcome, leaves the answer to the exact path.
#include <boost/container/small_vector.hpp>
#include <cstdlib>
#include <numeric>

#include "solver/balancing_tools.h"
#include "solver/elimination.h"
#include "solver/whole_numbers.h"

namespace varnex::balancing {

namespace {

// Cells kept on the stack; larger matrices take one allocation.
constexpr size_t kStackCells = 256;

}  // namespace

bool OneLineKernel(const int64_t* m, int rank, int cols, const int* pivotCol, int64_t* x) {
  if (rank != cols - 1) return false;
  // The free column: the first that is not a pivot.
  int free = cols - 1;
  for (int i = 0; i < rank; ++i) {
    if (pivotCol[i] != i) {
      free = i;
      break;
    }
  }
  int64_t scale = 1;
  for (int i = 0; i < rank; ++i) {
    const int64_t a = m[size_t(i) * size_t(cols) + size_t(free)];
    if (a == 0) continue;
    const int64_t p = m[size_t(i) * size_t(cols) + size_t(pivotCol[i])];
    if (__builtin_mul_overflow(scale / GcdOf(scale, p), p, &scale)) return false;
  }
  // x_free = scale, x_pivot(i) = -a_i scale / p_i.
  x[free] = scale;
  for (int i = 0; i < rank; ++i) {
    const int64_t a = m[size_t(i) * size_t(cols) + size_t(free)];
    const int64_t p = m[size_t(i) * size_t(cols) + size_t(pivotCol[i])];
    if (__builtin_mul_overflow(-a, scale / p, &x[pivotCol[i]])) return false;
  }
  int64_t g = 0;
  for (int t = 0; t < cols; ++t) g = GcdOf(g, x[t]);
  for (int t = 0; t < cols; ++t) x[t] /= g;
  return true;
}

bool SingleBalancingInMachineWords(const Composition& c, std::vector<BigInt>* coefficients) {
  const int rows = c.elements, cols = c.terms;
  if (cols < 1 || cols > 4096 || rows < 0 || rows > 4096) return false;
  const size_t cells = size_t(rows) * size_t(cols);
  boost::container::small_vector<int64_t, kStackCells> m(cells, boost::container::default_init);
  for (int e = 0; e < rows; ++e) {
    for (int t = 0; t < cols; ++t) {
      const int64_t v = c.counts[size_t(e) * size_t(cols) + size_t(t)];
      if (v >= kMachineLimit || v <= -kMachineLimit) return false;
      m[size_t(e) * size_t(cols) + size_t(t)] = t < c.reactants ? v : -v;
    }
  }
  boost::container::small_vector<int, kStackCells> pivotCol(size_t(cols),
                                                            boost::container::default_init);
  boost::container::small_vector<int64_t, kStackCells> x(size_t(cols),
                                                         boost::container::default_init);
  const int rank = Eliminate(m.data(), rows, cols, Pivots::kInOrder, nullptr, pivotCol.data());
  if (!OneLineKernel(m.data(), rank, cols, pivotCol.data(), x.data())) return false;
  // The free coordinate is positive: every other must be too.
  for (int t = 0; t < cols; ++t) {
    if (x[t] <= 0) return false;
  }
  coefficients->resize(size_t(cols));
  for (int t = 0; t < cols; ++t) (*coefficients)[size_t(t)] = x[t];
  return true;
}

}  // namespace varnex::balancing
