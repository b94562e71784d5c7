// Whole-number row reduction and the null space it gives, in big integers.
#include <algorithm>

#include "engine/balancing_tools.h"

namespace varnex::balancing {

BigInt Gcd(BigInt a, BigInt b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  for (;;) {
    if (a < b) a.swap(b);
    if (b == 0) return a;
    if (b.backend().size() == 1) {
      // One word: finish in machine arithmetic.
      uint64_t x = static_cast<uint64_t>(a % b), y = static_cast<uint64_t>(b);
      while (x != 0) {
        const uint64_t t = y % x;
        y = x;
        x = t;
      }
      return BigInt(y);
    }
    // Boost's own gcd is binary and never divides: reduce the longer number
    // first, which is cheap, and leave it numbers of one length.
    if (a.backend().size() <= b.backend().size() + 1) return gcd(a, b);
    a %= b;
  }
}

// The greatest common factor of the non-zero entries (0 when there is none),
// starting from the shortest so that the others reduce cheaply.
template <class Get>
BigInt CommonFactor(int n, Get get) {
  int start = -1;
  for (int i = 0; i < n; ++i) {
    const BigInt& x = get(i);
    if (x != 0 && (start < 0 || x.backend().size() < get(start).backend().size())) start = i;
  }
  if (start < 0) return 0;
  BigInt common = abs(get(start));
  for (int i = 0; i < n && common != 1; ++i) {
    if (i != start && get(i) != 0) common = Gcd(common, get(i));
  }
  return common;
}

bool MakePrimitive(std::vector<BigInt>* v) {
  const BigInt common =
      CommonFactor(int(v->size()), [&](int i) -> const BigInt& { return (*v)[size_t(i)]; });
  if (common == 0) return false;
  if (common != 1) {
    for (BigInt& x : *v) x /= common;
  }
  return true;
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

namespace {

void PrimitiveRow(IntMatrix* m, int r) {
  const BigInt common = CommonFactor(m->cols, [&](int j) -> const BigInt& { return m->at(r, j); });
  if (common > 1) {
    for (int j = 0; j < m->cols; ++j) m->at(r, j) /= common;
  }
}

}  // namespace

void ReduceRows(IntMatrix* m, std::vector<int>* pivotCol) {
  pivotCol->clear();
  const int rows = m->rows, cols = m->cols;
  std::vector<char> colDone(static_cast<size_t>(cols), 0);
  std::vector<int> rowCount(static_cast<size_t>(rows)), colCount(static_cast<size_t>(cols));
  int rank = 0;
  while (rank < rows) {
    // The pivot that fills in least (Markowitz): few entries in its row and
    // column among those not yet eliminated, then the smallest size. Sparse
    // compositions stay sparse and their numbers small.
    std::fill(colCount.begin(), colCount.end(), 0);
    for (int r = rank; r < rows; ++r) {
      int count = 0;
      for (int c = 0; c < cols; ++c) {
        if (!colDone[size_t(c)] && m->at(r, c) != 0) {
          ++count;
          ++colCount[size_t(c)];
        }
      }
      rowCount[size_t(r)] = count;
    }
    int pr = -1, pc = -1;
    uint64_t bestFill = 0;
    unsigned bestBits = 0;
    for (int r = rank; r < rows; ++r) {
      if (rowCount[size_t(r)] == 0) continue;
      for (int c = 0; c < cols; ++c) {
        if (colDone[size_t(c)] || m->at(r, c) == 0) continue;
        const uint64_t fill = uint64_t(rowCount[size_t(r)] - 1) * uint64_t(colCount[size_t(c)] - 1);
        // Shorter first, measured without copying the number.
        const BigInt& v = m->at(r, c);
        const unsigned bits = v.backend().size() > 1
                                  ? 64 * unsigned(v.backend().size())
                                  : unsigned(63 - __builtin_clzll(*v.backend().limbs()));
        if (pr < 0 || fill < bestFill || (fill == bestFill && bits < bestBits)) {
          pr = r;
          pc = c;
          bestFill = fill;
          bestBits = bits;
        }
      }
    }
    if (pr < 0) break;
    if (pr != rank) {
      for (int j = 0; j < cols; ++j) swap(m->at(rank, j), m->at(pr, j));
    }
    if (m->at(rank, pc) < 0) {
      for (int j = 0; j < cols; ++j) m->at(rank, j) = -m->at(rank, j);
    }
    PrimitiveRow(m, rank);
    const BigInt p = m->at(rank, pc);
    for (int r = 0; r < rows; ++r) {
      if (r == rank || m->at(r, pc) == 0) continue;
      const BigInt f = m->at(r, pc);
      const BigInt g = Gcd(p, f);
      const BigInt a = p / g, b = f / g;
      for (int j = 0; j < cols; ++j) {
        BigInt& cell = m->at(r, j);
        const BigInt& q = m->at(rank, j);
        if (q == 0) {
          if (cell != 0 && a != 1) cell *= a;
        } else {
          cell = a * cell - b * q;
        }
      }
      PrimitiveRow(m, r);
    }
    colDone[size_t(pc)] = 1;
    pivotCol->push_back(pc);
    ++rank;
  }
  m->rows = rank;
  m->cells.resize(size_t(rank) * size_t(cols));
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
