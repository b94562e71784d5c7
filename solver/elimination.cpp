#include "solver/elimination.h"

#include <algorithm>
#include <vector>

#include "solver/whole_numbers.h"

namespace varnex {

bool MakePrimitive(int64_t* row, int cols) {
  int64_t g = 0;
  for (int j = 0; j < cols && g != 1; ++j) {
    if (row[j] != 0) g = GcdOf(g, row[j]);
  }
  if (g > 1) {
    for (int j = 0; j < cols; ++j) row[j] /= g;
  }
  return g != 0;
}

bool MakePrimitive(BigInt* row, int cols) {
  // From the shortest non-zero entry, so that the others reduce cheaply.
  int start = -1;
  for (int j = 0; j < cols; ++j) {
    if (row[j] != 0 && (start < 0 || row[j].backend().size() < row[start].backend().size())) {
      start = j;
    }
  }
  if (start < 0) return false;
  BigInt common = abs(row[start]);
  for (int j = 0; j < cols && common != 1; ++j) {
    if (j != start && row[j] != 0) common = GcdOf(common, row[j]);
  }
  if (common != 1) {
    for (int j = 0; j < cols; ++j) row[j] /= common;
  }
  return true;
}

namespace {

// The arithmetic of one cell: checked in machine words, exact in big numbers.
bool MultiplyInto(int64_t a, int64_t* cell) {
  // INT64_MIN is refused too, so that every entry can be negated.
  return !__builtin_mul_overflow(a, *cell, cell) && *cell != INT64_MIN;
}
bool MultiplyInto(const BigInt& a, BigInt* cell) {
  *cell *= a;
  return true;
}

// *cell = a * *cell - b * q.
bool Combine(int64_t a, int64_t b, int64_t q, int64_t* cell) {
  int64_t x, y;
  return !__builtin_mul_overflow(a, *cell, &x) && !__builtin_mul_overflow(b, q, &y) &&
         !__builtin_sub_overflow(x, y, cell) && *cell != INT64_MIN;
}
bool Combine(const BigInt& a, const BigInt& b, const BigInt& q, BigInt* cell) {
  *cell = a * *cell - b * q;
  return true;
}

uint64_t Magnitude(int64_t v) { return uint64_t(v < 0 ? -v : v); }
// Bits, measured without copying the number.
uint64_t Magnitude(const BigInt& v) {
  return v.backend().size() > 1 ? 64 * uint64_t(v.backend().size())
                                : uint64_t(63 - __builtin_clzll(*v.backend().limbs()));
}

// The columns already eliminated and the counts of the least-fill choice.
struct FillCounts {
  std::vector<char> colDone;
  std::vector<int> rowCount, colCount;
};

template <class Cell>
bool PickLeastFill(const Cell* m, int rows, int cols, int rank, FillCounts* counts, int* pr,
                   int* pc) {
  const std::vector<char>& colDone = counts->colDone;
  std::vector<int>& rowCount = counts->rowCount;
  std::vector<int>& colCount = counts->colCount;
  std::fill(rowCount.begin(), rowCount.end(), 0);
  std::fill(colCount.begin(), colCount.end(), 0);
  for (int r = rank; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (!colDone[size_t(c)] && m[size_t(r) * size_t(cols) + size_t(c)] != 0) {
        ++rowCount[size_t(r)];
        ++colCount[size_t(c)];
      }
    }
  }
  *pr = -1;
  uint64_t bestFill = 0, bestSize = 0;
  for (int r = rank; r < rows; ++r) {
    if (rowCount[size_t(r)] == 0) continue;
    for (int c = 0; c < cols; ++c) {
      const Cell& v = m[size_t(r) * size_t(cols) + size_t(c)];
      if (colDone[size_t(c)] || v == 0) continue;
      const uint64_t fill = uint64_t(rowCount[size_t(r)] - 1) * uint64_t(colCount[size_t(c)] - 1);
      const uint64_t size = Magnitude(v);
      if (*pr < 0 || fill < bestFill || (fill == bestFill && size < bestSize)) {
        *pr = r;
        *pc = c;
        bestFill = fill;
        bestSize = size;
      }
    }
  }
  return *pr >= 0;
}

// The next column in order with a non-zero entry at or below row rank, and
// its smallest such entry's row; *next moves past it.
template <class Cell>
bool PickInOrder(const Cell* m, int rows, int cols, int rank, const int* order, int* next, int* pr,
                 int* pc) {
  for (; *next < cols; ++*next) {
    const int c = order ? order[*next] : *next;
    *pr = -1;
    for (int r = rank; r < rows; ++r) {
      const Cell& v = m[size_t(r) * size_t(cols) + size_t(c)];
      if (v != 0 &&
          (*pr < 0 || Magnitude(v) < Magnitude(m[size_t(*pr) * size_t(cols) + size_t(c)]))) {
        *pr = r;
      }
    }
    if (*pr >= 0) {
      *pc = c;
      ++*next;
      return true;
    }
  }
  return false;
}

}  // namespace

template <class Cell>
int Eliminate(Cell* m, int rows, int cols, Pivots pivots, const int* order, int* pivotCol) {
  FillCounts counts;
  if (pivots == Pivots::kLeastFill) {
    counts.colDone.assign(size_t(cols), 0);
    counts.rowCount.assign(size_t(rows), 0);
    counts.colCount.assign(size_t(cols), 0);
  }
  int rank = 0, next = 0;
  while (rank < rows) {
    int pr = -1, pc = -1;
    const bool found = pivots == Pivots::kLeastFill
                           ? PickLeastFill(m, rows, cols, rank, &counts, &pr, &pc)
                           : PickInOrder(m, rows, cols, rank, order, &next, &pr, &pc);
    if (!found) break;
    Cell* p = m + size_t(rank) * size_t(cols);
    if (pr != rank) std::swap_ranges(p, p + cols, m + size_t(pr) * size_t(cols));
    if (p[pc] < 0) {
      for (int j = 0; j < cols; ++j) p[j] = -p[j];
    }
    MakePrimitive(p, cols);
    const Cell lead = p[pc];
    for (int r = 0; r < rows; ++r) {
      Cell* row = m + size_t(r) * size_t(cols);
      if (r == rank || row[pc] == 0) continue;
      const Cell g = GcdOf(lead, row[pc]);
      const Cell a = lead / g, b = row[pc] / g;
      for (int j = 0; j < cols; ++j) {
        if (p[j] == 0) {
          if (row[j] != 0 && a != 1 && !MultiplyInto(a, &row[j])) return -1;
        } else if (!Combine(a, b, p[j], &row[j])) {
          return -1;
        }
      }
      MakePrimitive(row, cols);
    }
    if (pivots == Pivots::kLeastFill) counts.colDone[size_t(pc)] = 1;
    pivotCol[rank++] = pc;
  }
  return rank;
}

template int Eliminate(int64_t*, int, int, Pivots, const int*, int*);
template int Eliminate(BigInt*, int, int, Pivots, const int*, int*);

}  // namespace varnex
