// The smallest positive whole-number balancing: the linear relaxation solved
// exactly, then branch and bound over whole numbers, then ties on the sum
// broken towards the lexicographically smallest balancing.
#include <utility>

#include "engine/balancing_tools.h"

namespace varnex::balancing {

namespace {

// The largest whole number not above num / den, den > 0.
BigInt FloorDiv(const BigInt& num, const BigInt& den) {
  BigInt q = num / den;
  if (num < 0 && q * den != num) q -= 1;
  return q;
}

BigInt Dot(const std::vector<BigInt>& a, const std::vector<BigInt>& b) {
  BigInt s = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != 0 && b[i] != 0) s += a[i] * b[i];
  }
  return s;
}

struct Bounds {
  std::vector<BigInt> lower;
  std::vector<BigInt> upper;
  std::vector<char> hasUpper;
};

}  // namespace

bool MinimiseWhole(const LinearProgram& root, Work* work, std::vector<BigInt>* incumbent,
                   bool* proven) {
  *proven = true;
  bool have = !incumbent->empty();
  BigInt best = have ? Dot(root.cost, *incumbent) : BigInt(0);
  LinearProgram lp = root;

  // A node: its bounds, the optimum of its relaxation and the least whole
  // cost that relaxation allows.
  struct Node {
    Bounds bounds;
    LpPoint point;
    BigInt floorCost;
  };
  // Solves the relaxation within bounds; false when it is infeasible, or
  // when the work ran out (*proven is then false). Whole optima become the
  // incumbent at once.
  auto evaluate = [&](Bounds bounds, Node* node) -> bool {
    lp.lower = std::move(bounds.lower);
    lp.upper = std::move(bounds.upper);
    lp.hasUpper = std::move(bounds.hasUpper);
    const LpStatus status = SolveLinearProgram(lp, work, &node->point);
    node->bounds = Bounds{std::move(lp.lower), std::move(lp.upper), std::move(lp.hasUpper)};
    if (status == LpStatus::kOutOfWork) *proven = false;
    if (status != LpStatus::kOptimal) return false;
    const BigInt& den = node->point.denominator;
    const BigInt value = Dot(root.cost, node->point.numerators);
    node->floorCost = -FloorDiv(-value, den);
    // Whole points have whole cost: nothing here beats the best unless its
    // relaxation goes below it by a whole unit.
    if (have && node->floorCost >= best) return false;
    bool whole = true;
    for (const BigInt& x : node->point.numerators) whole = whole && x % den == 0;
    if (!whole) return true;
    incumbent->resize(node->point.numerators.size());
    for (size_t j = 0; j < incumbent->size(); ++j)
      (*incumbent)[j] = node->point.numerators[j] / den;
    best = value / den;
    have = true;
    return false;
  };

  std::vector<Node> stack(1);
  if (!evaluate(Bounds{root.lower, root.upper, root.hasUpper}, &stack[0])) stack.clear();
  while (!stack.empty() && *proven) {
    // Copying bounds and reading the point cost a few steps per term.
    if (!work->Spend(4 * root.lower.size() + 1)) {
      *proven = false;
      break;
    }
    Node node = std::move(stack.back());
    stack.pop_back();
    if (have && node.floorCost >= best) continue;
    const BigInt& den = node.point.denominator;
    int split = -1;
    for (size_t j = 0; j < node.point.numerators.size() && split < 0; ++j) {
      if (node.point.numerators[j] % den != 0) split = int(j);
    }
    const BigInt down = FloorDiv(node.point.numerators[size_t(split)], den);
    Bounds upBounds = node.bounds;
    upBounds.lower[size_t(split)] = down + 1;
    Bounds downBounds = std::move(node.bounds);
    downBounds.upper[size_t(split)] = down;
    downBounds.hasUpper[size_t(split)] = 1;
    Node low, up;
    const bool lowOpen = evaluate(std::move(downBounds), &low);
    const bool upOpen = evaluate(std::move(upBounds), &up);
    if (!*proven) break;
    // The child searched first goes on top: before any whole point is known
    // the upper one, which leads to one soonest; after, the lower bound.
    const bool upFirst = upOpen && (!lowOpen || !have || up.floorCost < low.floorCost);
    if (upFirst) {
      if (lowOpen) stack.push_back(std::move(low));
      stack.push_back(std::move(up));
    } else {
      if (upOpen) stack.push_back(std::move(up));
      if (lowOpen) stack.push_back(std::move(low));
    }
  }
  return have;
}

bool SmallestPositive(const IntMatrix& eq, Work* work, std::vector<BigInt>* coefficients,
                      bool* proven) {
  const int n = eq.cols;
  *proven = true;
  // A row with one entry (an element in one term only) leaves that term 0 in
  // every balancing: no positive one, and no program needed.
  for (int i = 0; i < eq.rows; ++i) {
    int entries = 0;
    for (int j = 0; j < n && entries < 2; ++j) entries += eq.at(i, j) != 0 ? 1 : 0;
    if (entries == 1) return false;
  }
  LinearProgram lp = BalancingProgram(eq, 1, 1);
  // Whether a positive balancing exists at all must be settled: the first
  // relaxation may use work beyond what is left.
  LpPoint point;
  Work rootWork{work->left > kRootWorkFloor ? work->left : kRootWorkFloor};
  const LpStatus status = SolveLinearProgram(lp, &rootWork, &point);
  work->left = work->left > rootWork.left ? rootWork.left : work->left;
  if (status == LpStatus::kOutOfWork) {
    *proven = false;
    return false;
  }
  if (status != LpStatus::kOptimal) return false;
  // The relaxation's point scaled to whole numbers is a first positive
  // balancing.
  std::vector<BigInt> best = point.numerators;
  MakePrimitive(&best);
  bool searched = false;
  MinimiseWhole(lp, work, &best, &searched);
  *proven = searched;
  coefficients->swap(best);
  if (!searched) return true;

  // Ties on the sum: fix the sum, then make each coefficient in turn as small
  // as it can be, until the fixed values leave a single balancing.
  BigInt sum = 0;
  for (const BigInt& x : *coefficients) sum += x;
  const Balancings kernel = KernelRows(eq);
  const int d = int(kernel.size());
  if (d <= 1) return true;
  Independence fixed;
  auto column = [&](int t) {
    std::vector<BigInt> v(static_cast<size_t>(d));
    for (int i = 0; i < d; ++i) v[size_t(i)] = kernel[size_t(i)][size_t(t)];
    return v;
  };
  {
    std::vector<BigInt> total(static_cast<size_t>(d));
    for (int i = 0; i < d; ++i) {
      for (int t = 0; t < n; ++t) total[size_t(i)] += kernel[size_t(i)][size_t(t)];
    }
    fixed.Add(std::move(total));
  }
  LinearProgram tie = lp;
  tie.eq = IntMatrix(eq.rows + 1, n);
  tie.machineState = 0;
  for (int i = 0; i < eq.rows; ++i) {
    for (int j = 0; j < n; ++j) tie.eq.at(i, j) = eq.at(i, j);
  }
  for (int j = 0; j < n; ++j) tie.eq.at(eq.rows, j) = 1;
  tie.rhs.push_back(sum);
  for (int t = 0; t < n && int(fixed.rows.size()) < d; ++t) {
    if (!fixed.Add(column(t))) {
      // Already determined by the coefficients fixed before it.
      tie.lower[size_t(t)] = tie.upper[size_t(t)] = (*coefficients)[size_t(t)];
      tie.hasUpper[size_t(t)] = 1;
      continue;
    }
    tie.cost.assign(size_t(n), BigInt(0));
    tie.cost[size_t(t)] = 1;
    std::vector<BigInt> candidate = *coefficients;
    bool done = false;
    MinimiseWhole(tie, work, &candidate, &done);
    if (!done) break;  // keep the smallest-sum balancing found so far
    coefficients->swap(candidate);
    tie.lower[size_t(t)] = tie.upper[size_t(t)] = (*coefficients)[size_t(t)];
    tie.hasUpper[size_t(t)] = 1;
  }
  return true;
}

int PositiveExists(const IntMatrix& eq, const std::vector<char>& skip, const std::vector<int>& flip,
                   Work* work) {
  const int n = eq.cols;
  LinearProgram lp = BalancingProgram(eq, 0, 1);
  for (int t : flip) {
    for (int i = 0; i < eq.rows; ++i) lp.eq.at(i, t) = -lp.eq.at(i, t);
  }
  for (int t = 0; t < n; ++t) {
    if (skip[size_t(t)]) {
      lp.lower[size_t(t)] = 0;
      lp.hasUpper[size_t(t)] = 1;
    }
  }
  LpPoint point;
  switch (SolveLinearProgram(lp, work, &point)) {
    case LpStatus::kOptimal:
      return 1;
    case LpStatus::kOutOfWork:
      return -1;
    default:
      return 0;
  }
}

}  // namespace varnex::balancing
