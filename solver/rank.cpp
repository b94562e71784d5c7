#include "solver/rank.h"

#include <vector>

#include "solver/balancing_tools.h"
#include "solver/elimination.h"

namespace varnex {

namespace {

// Cells of the common sizes, kept on the stack.
constexpr size_t kStackCells = 1024;

// The rank in machine words; -1 when an entry or a step outgrows them.
int MachineRank(const Composition& c) {
  const size_t cells = size_t(c.elements) * size_t(c.terms);
  int64_t stackCells[kStackCells];
  int stackPivots[kStackCells];
  std::vector<int64_t> heapCells;
  std::vector<int> heapPivots;
  int64_t* m = stackCells;
  int* pivots = stackPivots;
  if (cells > kStackCells || size_t(c.terms) > kStackCells) {
    heapCells.resize(cells);
    heapPivots.resize(size_t(c.terms));
    m = heapCells.data();
    pivots = heapPivots.data();
  }
  for (size_t k = 0; k < cells; ++k) {
    const int64_t v = c.counts[k];
    if (v >= balancing::kMachineLimit || v <= -balancing::kMachineLimit) return -1;
    m[k] = v;
  }
  return Eliminate(m, c.elements, c.terms, Pivots::kInOrder, nullptr, pivots);
}

}  // namespace

int NullSpaceDimension(const Composition& c) {
  if (c.terms <= 0 || c.elements < 0 || c.counts.size() < size_t(c.elements) * size_t(c.terms)) {
    return 0;
  }
  int rank = MachineRank(c);
  if (rank < 0) {
    balancing::IntMatrix m = balancing::SignedComposition(c);
    std::vector<int> pivots;
    balancing::ReduceRows(&m, &pivots);
    rank = m.rows;
  }
  return c.terms - rank;
}

}  // namespace varnex
