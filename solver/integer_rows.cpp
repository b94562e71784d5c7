// The null space of a matrix in whole numbers of any size, and vectors kept
// independent one by one.
#include <algorithm>

#include "solver/balancing_tools.h"
#include "solver/elimination.h"

namespace varnex::balancing {

bool MakePrimitive(std::vector<BigInt>* v) {
  return varnex::MakePrimitive(v->data(), int(v->size()));
}

bool Independence::Add(std::vector<BigInt> v) {
  for (size_t r = 0; r < rows.size(); ++r) {
    const int c = lead[r];
    if (v[size_t(c)] == 0) continue;
    const BigInt a = rows[r][size_t(c)], b = v[size_t(c)];
    for (size_t j = 0; j < v.size(); ++j) v[j] = a * v[j] - b * rows[r][j];
    MakePrimitive(&v);
  }
  for (size_t j = 0; j < v.size(); ++j) {
    if (v[j] != 0) {
      rows.push_back(std::move(v));
      lead.push_back(int(j));
      return true;
    }
  }
  return false;
}

void ReduceRows(IntMatrix* m, std::vector<int>* pivotCol) {
  pivotCol->resize(size_t(std::min(m->rows, m->cols)));
  const int rank =
      Eliminate(m->cells.data(), m->rows, m->cols, Pivots::kLeastFill, nullptr, pivotCol->data());
  pivotCol->resize(size_t(rank));
  m->rows = rank;
  m->cells.resize(size_t(rank) * size_t(m->cols));
}

Balancings KernelRows(const IntMatrix& input) {
  IntMatrix m = input;
  std::vector<int> pivotCol;
  ReduceRows(&m, &pivotCol);
  return KernelOfReduced(m, pivotCol);
}

Balancings KernelOfReduced(const IntMatrix& m, const std::vector<int>& pivotCol) {
  std::vector<char> isPivot(size_t(m.cols), 0);
  for (int c : pivotCol) isPivot[size_t(c)] = 1;
  Balancings rows;
  for (int f = 0; f < m.cols; ++f) {
    if (isPivot[size_t(f)]) continue;
    // x_f = L and x_pivot(i) = -m[i][f] L / p_i, L the least common multiple
    // of the pivots involved.
    BigInt scale = 1;
    for (int i = 0; i < m.rows; ++i) {
      if (m.at(i, f) != 0) scale = lcm(scale, m.at(i, pivotCol[size_t(i)]));
    }
    std::vector<BigInt> v(size_t(m.cols));
    v[size_t(f)] = scale;
    for (int i = 0; i < m.rows; ++i) {
      if (m.at(i, f) != 0) {
        v[size_t(pivotCol[size_t(i)])] = -m.at(i, f) * (scale / m.at(i, pivotCol[size_t(i)]));
      }
    }
    MakePrimitive(&v);
    rows.push_back(std::move(v));
  }
  return rows;
}

}  // namespace varnex::balancing
