#include "notation/rank.h"

#include <cstdlib>
#include <utility>

namespace varnex::notation {
namespace {

// Cells of the elimination stay below this, so products of two fit __int128.
constexpr __int128 kCellLimit = __int128(1) << 62;

// Fraction-free Gaussian elimination (Bareiss); -1 when a cell outgrows
// kCellLimit.
int SmallRank(const Composition& c) {
  const int rows = c.elements;
  const int cols = c.terms;
  // Equations of the engine's size; bigger ones go to the solver.
  constexpr int kCells = 1024;
  if (size_t(rows) * size_t(cols) > size_t(kCells)) return -1;
  __int128 m[kCells];
  for (int e = 0; e < rows; ++e) {
    for (int t = 0; t < cols; ++t) m[e * cols + t] = c.at(e, t);
  }
  int rank = 0;
  __int128 previous = 1;
  for (int col = 0; col < cols && rank < rows; ++col) {
    int pivot = -1;
    for (int r = rank; r < rows; ++r) {
      if (m[r * cols + col] != 0) {
        pivot = r;
        break;
      }
    }
    if (pivot < 0) continue;
    if (pivot != rank) {
      for (int t = 0; t < cols; ++t) std::swap(m[pivot * cols + t], m[rank * cols + t]);
    }
    const __int128 p = m[rank * cols + col];
    for (int r = rank + 1; r < rows; ++r) {
      const __int128 f = m[r * cols + col];
      for (int t = col; t < cols; ++t) {
        const __int128 v = (p * m[r * cols + t] - f * m[rank * cols + t]) / previous;
        if (v >= kCellLimit || v <= -kCellLimit) return -1;
        m[r * cols + t] = v;
      }
    }
    previous = p;
    ++rank;
  }
  return rank;
}

}  // namespace

int NullSpaceDimension(const Composition& c) {
  for (int64_t v : c.counts) {
    if (v >= (int64_t(1) << 31) || v <= -(int64_t(1) << 31)) {
      return int(NullSpaceBasis(c).size());
    }
  }
  const int rank = SmallRank(c);
  if (rank < 0) return int(NullSpaceBasis(c).size());
  return c.terms - rank;
}

}  // namespace varnex::notation
