#include "solver/rank.h"

#include <boost/container/small_vector.hpp>
#include <vector>

#include "solver/balancing_tools.h"
#include "solver/elimination.h"

namespace varnex {

namespace {

// Cells of the common sizes, kept on the stack.
constexpr size_t kStackCells = 1024;

// The rank in machine words, without row skipRow (none when -1); -1 when an
// entry or a step outgrows them.
int MachineRank(const Composition& c, int skipRow) {
  const int rows = c.elements - (skipRow >= 0 && skipRow < c.elements ? 1 : 0);
  const size_t cells = size_t(rows) * size_t(c.terms);
  boost::container::small_vector<int64_t, kStackCells> m(cells, boost::container::default_init);
  boost::container::small_vector<int, kStackCells> pivots(size_t(c.terms),
                                                          boost::container::default_init);
  size_t k = 0;
  for (int e = 0; e < c.elements; ++e) {
    if (e == skipRow) continue;
    for (int t = 0; t < c.terms; ++t, ++k) {
      const int64_t v = c.counts[size_t(e) * size_t(c.terms) + size_t(t)];
      if (v >= balancing::kMachineLimit || v <= -balancing::kMachineLimit) return -1;
      m[k] = v;
    }
  }
  return Eliminate(m.data(), rows, c.terms, Pivots::kInOrder, nullptr, pivots.data());
}

}  // namespace

int CompositionRank(const Composition& c, int skipRow) {
  if (c.terms <= 0 || c.elements < 0 || c.counts.size() < size_t(c.elements) * size_t(c.terms)) {
    return 0;
  }
  int rank = MachineRank(c, skipRow);
  if (rank < 0) {
    balancing::IntMatrix m = balancing::SignedComposition(c, skipRow);
    std::vector<int> pivots;
    balancing::ReduceRows(&m, &pivots);
    rank = m.rows;
  }
  return rank;
}

int NullSpaceDimension(const Composition& c) {
  if (c.terms <= 0) return 0;
  return c.terms - CompositionRank(c);
}

}  // namespace varnex
