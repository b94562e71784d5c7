// Whole-number row reduction and the null space it gives, in big integers.
#include "engine/balancing_tools.h"

namespace varnex::balancing {

bool MakePrimitive(std::vector<BigInt>* v) {
  BigInt common = 0;
  for (const BigInt& x : *v) {
    if (x != 0) common = common == 0 ? BigInt(abs(x)) : BigInt(gcd(common, x));
    if (common == 1) return true;
  }
  if (common == 0) return false;
  for (BigInt& x : *v) x /= common;
  return true;
}

namespace {

void PrimitiveRow(IntMatrix* m, int r) {
  BigInt common = 0;
  for (int j = 0; j < m->cols && common != 1; ++j) {
    const BigInt& x = m->at(r, j);
    if (x != 0) common = common == 0 ? BigInt(abs(x)) : BigInt(gcd(common, x));
  }
  if (common > 1) {
    for (int j = 0; j < m->cols; ++j) m->at(r, j) /= common;
  }
}

}  // namespace

void ReduceRows(IntMatrix* m, std::vector<int>* pivotCol) {
  pivotCol->clear();
  int rank = 0;
  for (int c = 0; c < m->cols && rank < m->rows; ++c) {
    // The smallest non-zero entry keeps the numbers small.
    int pick = -1;
    for (int r = rank; r < m->rows; ++r) {
      if (m->at(r, c) != 0 && (pick < 0 || abs(m->at(r, c)) < abs(m->at(pick, c)))) pick = r;
    }
    if (pick < 0) continue;
    if (pick != rank) {
      for (int j = 0; j < m->cols; ++j) swap(m->at(rank, j), m->at(pick, j));
    }
    if (m->at(rank, c) < 0) {
      for (int j = 0; j < m->cols; ++j) m->at(rank, j) = -m->at(rank, j);
    }
    PrimitiveRow(m, rank);
    const BigInt p = m->at(rank, c);
    for (int r = 0; r < m->rows; ++r) {
      if (r == rank || m->at(r, c) == 0) continue;
      const BigInt f = m->at(r, c);
      const BigInt g = gcd(p, f);
      const BigInt a = p / g, b = f / g;
      for (int j = 0; j < m->cols; ++j) m->at(r, j) = a * m->at(r, j) - b * m->at(rank, j);
      PrimitiveRow(m, r);
    }
    pivotCol->push_back(c);
    ++rank;
  }
  m->rows = rank;
  m->cells.resize(size_t(rank) * size_t(m->cols));
}

Balancings KernelRows(const IntMatrix& input) {
  IntMatrix m = input;
  std::vector<int> pivotCol;
  ReduceRows(&m, &pivotCol);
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
