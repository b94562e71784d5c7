// Every balancing of an equation of any size: its kind, its smallest positive
// balancing, the independent reactions of a family, and the reasons when no
// positive balancing exists.
#include "solver/balancings.h"

#include <algorithm>

#include "solver/balancing_tools.h"
#include "solver/rank.h"

namespace varnex {

using balancing::IntMatrix;
using balancing::Work;

namespace balancing {

IntMatrix SignedComposition(const Composition& c, int skipRow) {
  IntMatrix m(c.elements - (skipRow >= 0 ? 1 : 0), c.terms);
  int row = 0;
  for (int e = 0; e < c.elements; ++e) {
    if (e == skipRow) continue;
    for (int t = 0; t < c.terms; ++t) {
      const int64_t v = c.at(e, t);
      m.at(row, t) = t < c.reactants ? BigInt(v) : -BigInt(v);
    }
    ++row;
  }
  return m;
}

}  // namespace balancing

namespace {

bool WellFormed(const Composition& c) {
  return c.terms >= 0 && c.elements >= 0 && c.reactants >= 0 &&
         c.counts.size() >= size_t(c.terms) * size_t(c.elements);
}

// Terms that are 0 in every balancing of kernel.
std::vector<int> AlwaysZero(const Balancings& kernel, int terms) {
  std::vector<int> zero;
  for (int t = 0; t < terms; ++t) {
    bool all = true;
    for (const auto& row : kernel) all = all && row[size_t(t)] == 0;
    if (all) zero.push_back(t);
  }
  return zero;
}

// The fewest terms whose moving to the other side of the arrow leaves a
// balancing with every other coefficient positive (terms always 0 kept at 0).
// Of a set and its complement the smaller is named, the earlier on a tie.
std::vector<int> OtherSide(const IntMatrix& eq, const Balancings& kernel,
                           const std::vector<int>& zero, Work* work) {
  const int n = eq.cols;
  std::vector<char> skip(size_t(n), 0);
  for (int t : zero) skip[size_t(t)] = 1;
  std::vector<int> free;
  for (int t = 0; t < n; ++t) {
    if (!skip[size_t(t)]) free.push_back(t);
  }
  const int f = int(free.size());
  if (kernel.size() == 1) {
    // One balancing up to scale: its signs say it all.
    std::vector<int> neg, pos;
    for (int t : free) (kernel[0][size_t(t)] < 0 ? neg : pos).push_back(t);
    if (neg.empty() || pos.empty()) return {};
    if (neg.size() != pos.size()) return neg.size() < pos.size() ? neg : pos;
    return neg.front() < pos.front() ? neg : pos;
  }
  if (balancing::PositiveExists(eq, skip, {}, work) != 0) return {};
  // Sets of k free terms in increasing order, k up to half of them.
  for (int k = 1; 2 * k <= f; ++k) {
    std::vector<int> pick(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) pick[size_t(i)] = i;
    for (;;) {
      std::vector<int> flip(static_cast<size_t>(k));
      for (int i = 0; i < k; ++i) flip[size_t(i)] = free[size_t(pick[size_t(i)])];
      const int r = balancing::PositiveExists(eq, skip, flip, work);
      if (r < 0) return {};
      if (r > 0) return flip;
      int i = k - 1;
      while (i >= 0 && pick[size_t(i)] == f - k + i) --i;
      if (i < 0) break;
      ++pick[size_t(i)];
      for (int j = i + 1; j < k; ++j) pick[size_t(j)] = pick[size_t(j - 1)] + 1;
    }
  }
  return {};
}

// With no balancing at all: the first element without which the others
// balance with every coefficient positive; failing that, the first without
// which some balancing exists; -1 when no single element is to blame.
int UnequalElement(const Composition& c, Work* work) {
  int fallback = -1;
  // An elimination costs about rows x terms x rank steps in big numbers.
  const uint64_t elimination =
      20 * uint64_t(c.elements) * uint64_t(c.terms) * uint64_t(std::min(c.elements, c.terms)) + 1;
  for (int e = 0; e < c.elements; ++e) {
    // Full rank without e: still no balancing.
    if (!work->Spend(uint64_t(c.elements) * uint64_t(c.terms) * uint64_t(c.terms) + 1)) break;
    if (CompositionRank(c, e) == c.terms) continue;
    if (!work->Spend(elimination)) break;
    IntMatrix reduced = balancing::SignedComposition(c, e);
    std::vector<int> pivots;
    balancing::ReduceRows(&reduced, &pivots);
    if (reduced.rows == c.terms) continue;  // still no balancing at all
    if (fallback < 0) fallback = e;
    std::vector<char> skip(size_t(c.terms), 0);
    const int r = balancing::PositiveExists(reduced, skip, {}, work);
    if (r > 0) return e;
    if (r < 0) break;
  }
  return fallback;
}

}  // namespace

Balancings NullSpaceBasis(const Composition& c) {
  if (!WellFormed(c) || CompositionRank(c) == c.terms) return {};
  return balancing::KernelRows(balancing::SignedComposition(c));
}

BalanceAnswer SolveBalance(const Composition& c, uint64_t workLimit) {
  BalanceAnswer answer;
  if (!WellFormed(c) || c.terms == 0) return answer;
  if (balancing::SingleBalancingInMachineWords(c, &answer.coefficients)) {
    answer.kind = BalanceKind::kBalanced;
    answer.dimension = 1;
    return answer;
  }
  Work work{workLimit};
  if (CompositionRank(c) == c.terms) {
    // Not even one balancing, settled without big numbers.
    answer.kind = BalanceKind::kNone;
    for (int t = 0; t < c.terms; ++t) answer.alwaysZero.push_back(t);
    answer.unequalElement = UnequalElement(c, &work);
    return answer;
  }
  // The linear programs take the composition as it is: its entries are
  // small and sparse, where the reduced rows' are minors, far longer.
  const IntMatrix eq = balancing::SignedComposition(c);
  IntMatrix reduced = eq;
  std::vector<int> pivots;
  balancing::ReduceRows(&reduced, &pivots);
  const Balancings kernel = balancing::KernelOfReduced(reduced, pivots);
  const int d = int(kernel.size());
  answer.dimension = d;
  if (d == 0) {
    answer.kind = BalanceKind::kNone;
    for (int t = 0; t < c.terms; ++t) answer.alwaysZero.push_back(t);
    answer.unequalElement = UnequalElement(c, &work);
    return answer;
  }
  if (d == 1) {
    const auto& v = kernel[0];
    const int sign = v[0].sign();
    bool same = sign != 0;
    for (const BigInt& x : v) same = same && x.sign() == sign;
    if (same) {
      answer.kind = BalanceKind::kBalanced;
      answer.coefficients.reserve(v.size());
      for (const BigInt& x : v) answer.coefficients.push_back(abs(x));
      return answer;
    }
  } else if (!AlwaysZero(kernel, c.terms).empty()) {
    // A term 0 in every balancing: no positive one, and no program needed.
  } else {
    // A quarter of the work is kept for the independent reactions.
    bool proven = true;
    const uint64_t kept = work.left / 4;
    work.left -= kept;
    const bool positive = balancing::SmallestPositive(eq, &work, &answer.coefficients, &proven);
    work.left += kept;
    answer.smallestProven = proven;
    if (positive) {
      answer.kind = BalanceKind::kFamily;
      answer.family = balancing::MinimalSupportBalancings(c, eq, d, &work);
      return answer;
    }
    if (!proven) {
      // Not even settled whether a positive balancing exists.
      answer.kind = BalanceKind::kNotPositive;
      answer.alwaysZero = AlwaysZero(kernel, c.terms);
      return answer;
    }
  }
  answer.kind = BalanceKind::kNotPositive;
  answer.alwaysZero = AlwaysZero(kernel, c.terms);
  answer.otherSide = OtherSide(eq, kernel, answer.alwaysZero, &work);
  return answer;
}

bool SmallestBalancing(const Balancings& basis, uint64_t workLimit,
                       std::vector<BigInt>* coefficients, bool* proven) {
  *proven = true;
  coefficients->clear();
  if (basis.empty() || basis[0].empty()) return false;
  const int n = int(basis[0].size());
  IntMatrix rows(int(basis.size()), n);
  for (size_t r = 0; r < basis.size(); ++r) {
    if (int(basis[r].size()) != n) return false;
    for (int t = 0; t < n; ++t) rows.at(int(r), t) = basis[r][size_t(t)];
  }
  // The span of basis is the null space of its own null space.
  const Balancings complement = balancing::KernelRows(rows);
  IntMatrix eq(int(complement.size()), n);
  for (size_t r = 0; r < complement.size(); ++r) {
    for (int t = 0; t < n; ++t) eq.at(int(r), t) = complement[r][size_t(t)];
  }
  Work work{workLimit};
  return balancing::SmallestPositive(eq, &work, coefficients, proven);
}

}  // namespace varnex
