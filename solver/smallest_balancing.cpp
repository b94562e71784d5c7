// The smallest positive whole-number balancing: the linear relaxation solved
// exactly, then branch and bound over whole numbers, then ties on the sum
// broken towards the lexicographically smallest balancing.
#include <utility>

#include "solver/balancing_tools.h"

namespace varnex::balancing {

namespace {

// The machine-word search is tried only below a known point of this size:
// above it, its numbers mostly outgrow 64 bits part way, and starting over
// costs more than it saved.
constexpr int64_t kMachineSearchBelow = int64_t(1) << 21;

// The largest whole number not above num / den, den > 0.
template <class N>
N FloorDiv(const N& num, const N& den) {
  N q = num / den;
  if (num < 0 && q * den != num) q -= 1;
  return q;
}

// A node of the search: the bounds of its program and the optimum of its
// relaxation, x = point / den, with the least whole cost that allows.
template <class N>
struct Node {
  std::vector<N> lower;
  std::vector<N> upper;
  std::vector<char> hasUpper;
  std::vector<N> point;
  N den = 1;
  N floorCost = 0;
};

// The search in big numbers: programs solved by SolveLinearProgram, which
// goes on in big numbers where machine words overflow. Nothing outgrows it.
class BigNumbers {
 public:
  using N = BigInt;
  explicit BigNumbers(const LinearProgram& root) : lp_(root) {}
  static bool AddProduct(const N& a, const N& b, N* acc) {
    if (a != 0 && b != 0) *acc += a * b;
    return true;
  }
  static bool Next(const N& a, N* out) {
    *out = a + 1;
    return true;
  }
  bool Solve(Node<N>* node, Work* work, LpStatus* status) {
    lp_.lower.swap(node->lower);
    lp_.upper.swap(node->upper);
    lp_.hasUpper.swap(node->hasUpper);
    LpPoint point;
    point.numerators.swap(node->point);
    *status = SolveLinearProgram(lp_, work, &point);
    lp_.lower.swap(node->lower);
    lp_.upper.swap(node->upper);
    lp_.hasUpper.swap(node->hasUpper);
    node->point.swap(point.numerators);
    if (*status == LpStatus::kOptimal) node->den = std::move(point.denominator);
    return true;
  }

 private:
  LinearProgram lp_;
};

// The same search in machine words, reaching the same nodes with the same
// work while every number fits: a number that reaches kMachineLimit stops it,
// and the search starts over in big numbers.
class MachineNumbers {
 public:
  using N = int64_t;
  static bool Fits(const BigInt& v, N* out) {
    if (v >= kMachineLimit || v <= -kMachineLimit) return false;
    *out = static_cast<N>(v);
    return true;
  }
  static bool Fits(const std::vector<BigInt>& v, std::vector<N>* out) {
    out->resize(v.size());
    for (size_t k = 0; k < v.size(); ++k) {
      if (!Fits(v[k], &(*out)[k])) return false;
    }
    return true;
  }
  static bool AddProduct(N a, N b, N* acc) {
    N x;
    return !__builtin_mul_overflow(a, b, &x) && !__builtin_add_overflow(*acc, x, acc) &&
           *acc<kMachineLimit&& * acc> - kMachineLimit;
  }
  static bool Next(N a, N* out) {
    *out = a + 1;
    return *out < kMachineLimit;
  }
  // The program's fixed arrays in machine words; false when one does not fit.
  bool Take(const LinearProgram& lp) {
    if (!Fits(lp.eq.cells, &eq_) || !Fits(lp.rhs, &rhs_) || !Fits(lp.cost, &cost_)) return false;
    arrays_.rows = lp.eq.rows;
    arrays_.cols = lp.eq.cols;
    arrays_.machineFits = true;
    arrays_.machineEq = eq_.data();
    arrays_.bigEq = lp.eq.cells.data();
    arrays_.rhs = rhs_.data();
    arrays_.cost = cost_.data();
    return true;
  }
  const std::vector<N>& Cost() const { return cost_; }
  bool Solve(Node<N>* node, Work* work, LpStatus* status) {
    ProgramArrays<N> p = arrays_;
    p.lower = node->lower.data();
    p.upper = node->upper.data();
    p.hasUpper = node->hasUpper.data();
    node->point.resize(size_t(p.cols));
    return SolveInMachineWords(p, work, &tables_, node->point.data(), &node->den, status);
  }

 private:
  std::vector<N> eq_, rhs_, cost_;
  ProgramArrays<N> arrays_;
  SimplexScratch tables_;
};

// Branch and bound over whole numbers in the numbers of Numbers: depth first,
// each node split on its first fractional coordinate.
template <class Numbers>
class WholeSearch {
 public:
  using N = typename Numbers::N;
  WholeSearch(Numbers* numbers, const std::vector<N>& cost, Work* work, bool* proven)
      : numbers_(*numbers), cost_(cost), work_(*work), proven_(*proven) {}

  // Searches from the bounds in root; incumbent, when not empty, is a whole
  // point already known, and receives the best found. False when a number
  // outgrew Numbers (the search is then incomplete).
  bool Run(Node<N>* root, std::vector<N>* incumbent) {
    incumbent_ = incumbent;
    proven_ = true;
    have_ = !incumbent->empty();
    if (have_ && !Dot(*incumbent, &best_)) return false;
    std::vector<Node<N>> stack(1);
    std::swap(stack[0], *root);
    size_t depth = Evaluate(&stack[0]) ? 1 : 0;
    Node<N> node, low, up;
    auto push = [&](Node<N>* child) {
      if (depth == stack.size()) stack.emplace_back();
      std::swap(stack[depth++], *child);
    };
    while (!outgrown_ && depth > 0 && proven_) {
      // Copying bounds and reading the point cost a few steps per term.
      if (!work_.Spend(4 * cost_.size() + 1)) {
        proven_ = false;
        break;
      }
      std::swap(node, stack[--depth]);
      if (have_ && node.floorCost >= best_) continue;
      size_t split = 0;
      while (node.point[split] % node.den == 0) ++split;
      const N down = FloorDiv(node.point[split], node.den);
      up.lower = node.lower;
      up.upper = node.upper;
      up.hasUpper = node.hasUpper;
      if (!Numbers::Next(down, &up.lower[split])) return false;
      low.lower.swap(node.lower);
      low.upper.swap(node.upper);
      low.hasUpper.swap(node.hasUpper);
      low.upper[split] = down;
      low.hasUpper[split] = 1;
      const bool lowOpen = Evaluate(&low);
      const bool upOpen = Evaluate(&up);
      if (outgrown_ || !proven_) break;
      // The child searched first goes on top: before any whole point is known
      // the upper one, which leads to one soonest; after, the lower bound.
      const bool upFirst = upOpen && (!lowOpen || !have_ || up.floorCost < low.floorCost);
      if (upFirst) {
        if (lowOpen) push(&low);
        push(&up);
      } else {
        if (upOpen) push(&up);
        if (lowOpen) push(&low);
      }
    }
    return !outgrown_;
  }

  bool Found() const { return have_; }

 private:
  bool Dot(const std::vector<N>& x, N* out) {
    N s = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      if (!Numbers::AddProduct(cost_[i], x[i], &s)) return false;
    }
    *out = s;
    return true;
  }

  // Solves the node's relaxation; false when it is infeasible, or when the
  // work ran out (proven_ is then false), or a number outgrew Numbers. Whole
  // optima become the incumbent at once.
  bool Evaluate(Node<N>* node) {
    if (outgrown_) return false;
    LpStatus status;
    if (!numbers_.Solve(node, &work_, &status)) {
      outgrown_ = true;
      return false;
    }
    if (status == LpStatus::kOutOfWork) proven_ = false;
    if (status != LpStatus::kOptimal) return false;
    N value;
    if (!Dot(node->point, &value)) {
      outgrown_ = true;
      return false;
    }
    node->floorCost = -FloorDiv<N>(-value, node->den);
    // Whole points have whole cost: nothing here beats the best unless its
    // relaxation goes below it by a whole unit.
    if (have_ && node->floorCost >= best_) return false;
    for (const N& x : node->point) {
      if (x % node->den != 0) return true;
    }
    incumbent_->resize(node->point.size());
    for (size_t j = 0; j < incumbent_->size(); ++j) (*incumbent_)[j] = node->point[j] / node->den;
    best_ = value / node->den;
    have_ = true;
    return false;
  }

  Numbers& numbers_;
  const std::vector<N>& cost_;
  Work& work_;
  bool& proven_;
  std::vector<N>* incumbent_ = nullptr;
  bool have_ = false;
  N best_ = 0;
  bool outgrown_ = false;
};

}  // namespace

bool MinimiseWhole(const LinearProgram& root, Work* work, std::vector<BigInt>* incumbent,
                   bool* proven) {
  // Machine words first, unless the point known already is so large that
  // the search would likely outgrow them and start over; where a number
  // outgrows them, the same search again from the start in big numbers,
  // with the work as it was.
  bool small = true;
  for (const BigInt& x : *incumbent) small = small && abs(x) < kMachineSearchBelow;
  MachineNumbers machine;
  Node<int64_t> machineRoot;
  std::vector<int64_t> best;
  if (small && machine.Take(root) && MachineNumbers::Fits(*incumbent, &best) &&
      MachineNumbers::Fits(root.lower, &machineRoot.lower) &&
      MachineNumbers::Fits(root.upper, &machineRoot.upper)) {
    machineRoot.hasUpper = root.hasUpper;
    const Work start = *work;
    WholeSearch<MachineNumbers> search(&machine, machine.Cost(), work, proven);
    if (search.Run(&machineRoot, &best)) {
      incumbent->assign(best.begin(), best.end());
      return search.Found();
    }
    *work = start;
  }
  BigNumbers big(root);
  Node<BigInt> bigRoot;
  bigRoot.lower = root.lower;
  bigRoot.upper = root.upper;
  bigRoot.hasUpper = root.hasUpper;
  WholeSearch<BigNumbers> search(&big, root.cost, work, proven);
  search.Run(&bigRoot, incumbent);
  return search.Found();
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
  // Where the work ran out, the best point met may be a multiple of a
  // balancing; divided by the common factor it is one of smaller sum.
  if (!searched) MakePrimitive(&best);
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
