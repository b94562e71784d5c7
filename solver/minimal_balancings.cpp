// The independent reactions mixed in a family: balancings with non-negative
// coefficients whose terms cannot be reduced further (the extreme rays of the
// cone of non-negative balancings, which are its non-negative balancings of
// inclusion-minimal support). Sets of terms are tried by increasing size, so
// the reactions with the fewest terms come first; a set is kept when its
// balancings are one line with every coefficient positive. When the work runs
// short, linear programs complete the set: for each term not yet used, the
// vertex of smallest sum among the non-negative balancings that use it.
#include <algorithm>

#include "solver/balancing_tools.h"
#include "solver/elimination.h"

namespace varnex::balancing {

namespace {

// The ray supported exactly on the terms of set, if there is one: the
// balancings using only those terms are one line, with no zero coefficient,
// all of one sign.
bool RayOn(const Composition& c, const std::vector<int>& set, Work* work,
           std::vector<BigInt>* ray) {
  const int s = int(set.size());
  const int rows = c.elements;
  std::vector<int64_t> m(size_t(rows) * size_t(s));
  bool small = true;
  for (int e = 0; e < rows; ++e) {
    for (int i = 0; i < s; ++i) {
      const int t = set[size_t(i)];
      const int64_t v = c.at(e, t);
      small = small && v < kMachineLimit && v > -kMachineLimit;
      m[size_t(e) * size_t(s) + size_t(i)] = t < c.reactants ? v : -v;
    }
  }
  std::vector<BigInt> x(static_cast<size_t>(s));
  std::vector<int> pivots(static_cast<size_t>(s));
  std::vector<int64_t> line(static_cast<size_t>(s));
  int rank = small ? Eliminate(m.data(), rows, s, Pivots::kInOrder, nullptr, pivots.data()) : -1;
  if (rank >= 0) {
    if (rank != s - 1) return false;
    if (!OneLineKernel(m.data(), rank, s, pivots.data(), line.data())) rank = -1;
  }
  if (rank >= 0) {
    for (int i = 0; i < s; ++i) x[size_t(i)] = line[size_t(i)];
  } else {
    // Big numbers: an elimination of rows x s entries.
    if (!work->Spend(20 * uint64_t(rows) * uint64_t(s) * uint64_t(s))) return false;
    IntMatrix big(rows, s);
    for (int e = 0; e < rows; ++e) {
      for (int i = 0; i < s; ++i) {
        const int t = set[size_t(i)];
        big.at(e, i) = t < c.reactants ? BigInt(c.at(e, t)) : -BigInt(c.at(e, t));
      }
    }
    const Balancings k = KernelRows(big);
    if (k.size() != 1) return false;
    x = k[0];
  }
  const int sign = x[0].sign();
  for (const BigInt& v : x) {
    if (v.sign() != sign || sign == 0) return false;
  }
  ray->assign(size_t(c.terms), BigInt(0));
  for (int i = 0; i < s; ++i)
    (*ray)[size_t(set[size_t(i)])] = sign < 0 ? BigInt(-x[size_t(i)]) : x[size_t(i)];
  return true;
}

// Whether every element present in set has terms on both sides of the
// balance (counted with their side): else no positive balancing uses it all.
bool BothSigns(const Composition& c, const std::vector<int>& set) {
  for (int e = 0; e < c.elements; ++e) {
    bool pos = false, neg = false;
    for (int t : set) {
      const int64_t v = c.at(e, t);
      if (v == 0) continue;
      ((v > 0) == (t < c.reactants) ? pos : neg) = true;
    }
    if (pos != neg) return false;
  }
  return true;
}

// The vertex of least sum of {x >= 0, eq x = 0, x_t = 1}: a ray using t.
bool RayThrough(const IntMatrix& eq, int t, Work* work, std::vector<BigInt>* ray) {
  LinearProgram lp = BalancingProgram(eq, 1, 0);
  lp.lower[size_t(t)] = lp.upper[size_t(t)] = 1;
  lp.hasUpper[size_t(t)] = 1;
  LpPoint point;
  if (SolveLinearProgram(lp, work, &point) != LpStatus::kOptimal) return false;
  *ray = std::move(point.numerators);
  return MakePrimitive(ray);
}

}  // namespace

Balancings MinimalSupportBalancings(const Composition& c, const IntMatrix& eq, int d, Work* work) {
  const int n = c.terms;
  Balancings chosen;
  if (d <= 0) return chosen;
  Independence independent;
  std::vector<char> used(size_t(n), 0);
  auto offer = [&](std::vector<BigInt>& ray) {
    // Reducing against the rays kept: big-number steps over every term.
    if (!work->Spend(20 * uint64_t(chosen.size() + 1) * uint64_t(n))) return;
    if (!independent.Add(ray)) return;
    for (int t = 0; t < n; ++t) used[size_t(t)] = used[size_t(t)] || ray[size_t(t)] != 0;
    chosen.push_back(std::move(ray));
  };
  // Sets of terms by increasing size, each in lexicographic order; a circuit
  // has at most rank + 1 terms. Half the work at most, the rest for the
  // linear programs.
  const uint64_t setBudget = work->left / 2;
  work->left -= setBudget;
  Work sets{setBudget};
  const int largest = std::min(n, n - d + 1);
  std::vector<BigInt> ray;
  for (int s = 1; s <= largest && int(chosen.size()) < d; ++s) {
    std::vector<int> set(static_cast<size_t>(s));
    for (int i = 0; i < s; ++i) set[size_t(i)] = i;
    bool more = true;
    while (more && int(chosen.size()) < d) {
      if (!sets.Spend(uint64_t(s) * uint64_t(c.elements + 1))) break;
      if (BothSigns(c, set) && RayOn(c, set, &sets, &ray)) offer(ray);
      int i = s - 1;
      while (i >= 0 && set[size_t(i)] == n - s + i) --i;
      if (i < 0) {
        more = false;
      } else {
        ++set[size_t(i)];
        for (int j = i + 1; j < s; ++j) set[size_t(j)] = set[size_t(j - 1)] + 1;
      }
    }
    if (sets.Exhausted()) break;
  }
  work->left += sets.left;
  for (int t = 0; t < n && int(chosen.size()) < d; ++t) {
    if (used[size_t(t)]) continue;
    if (RayThrough(eq, t, work, &ray)) offer(ray);
    if (work->Exhausted()) break;
  }
  // Shown in the order of the last term each uses, so that reactions making
  // the earlier products come first.
  auto lastTerm = [](const std::vector<BigInt>& v) {
    int last = -1;
    for (size_t t = 0; t < v.size(); ++t) last = v[t] != 0 ? int(t) : last;
    return last;
  };
  std::sort(chosen.begin(), chosen.end(), [&](const auto& a, const auto& b) {
    const int la = lastTerm(a), lb = lastTerm(b);
    if (la != lb) return la < lb;
    return a < b;
  });
  return chosen;
}

}  // namespace varnex::balancing
