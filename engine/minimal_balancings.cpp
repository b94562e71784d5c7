// The independent reactions mixed in a family: balancings with non-negative
// coefficients whose terms cannot be reduced further (the extreme rays of the
// cone of non-negative balancings). In d dimensions each such ray is the one
// balancing, up to scale, that is 0 on some d-1 terms; the rays are found by
// trying the sets of d-1 terms in order, then the fewest-term ones are kept.
#include <algorithm>

#include "engine/balancing_tools.h"

namespace varnex::balancing {

namespace {

// Whole-number rank of rows, by elimination on a copy.
int Rank(const Balancings& rows, int cols) {
  IntMatrix m(int(rows.size()), cols);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < cols; ++c) m.at(int(r), c) = rows[r][size_t(c)];
  }
  std::vector<int> pivots;
  ReduceRows(&m, &pivots);
  return m.rows;
}

int Support(const std::vector<BigInt>& v) {
  int s = 0;
  for (const BigInt& x : v) s += x != 0 ? 1 : 0;
  return s;
}

}  // namespace

Balancings MinimalSupportBalancings(const Balancings& kernel, Work* work) {
  const int d = int(kernel.size());
  if (d == 0) return {};
  const int n = int(kernel[0].size());
  Balancings rays;
  const int k = d - 1;
  std::vector<int> pick(static_cast<size_t>(k));
  for (int i = 0; i < k; ++i) pick[size_t(i)] = i;
  bool more = k <= n;
  while (more) {
    if (!work->Spend(uint64_t(d) * uint64_t(d) + uint64_t(n))) break;
    // y with y . kernel[:, t] = 0 for the chosen terms t.
    IntMatrix m(k, d);
    for (int i = 0; i < k; ++i) {
      for (int r = 0; r < d; ++r) m.at(i, r) = kernel[size_t(r)][size_t(pick[size_t(i)])];
    }
    const Balancings ys = KernelRows(m);
    if (ys.size() == 1) {
      std::vector<BigInt> x(static_cast<size_t>(n));
      for (int r = 0; r < d; ++r) {
        if (ys[0][size_t(r)] == 0) continue;
        for (int t = 0; t < n; ++t) x[size_t(t)] += ys[0][size_t(r)] * kernel[size_t(r)][size_t(t)];
      }
      int sign = 0;
      bool mixed = false;
      for (const BigInt& v : x) {
        if (v == 0) continue;
        if (sign == 0) sign = v.sign();
        mixed = mixed || v.sign() != sign;
      }
      if (sign != 0 && !mixed) {
        if (sign < 0) {
          for (BigInt& v : x) v = -v;
        }
        MakePrimitive(&x);
        if (std::find(rays.begin(), rays.end(), x) == rays.end()) rays.push_back(std::move(x));
      }
    }
    // The next set of k terms.
    int i = k - 1;
    while (i >= 0 && pick[size_t(i)] == n - k + i) --i;
    if (i < 0) {
      more = false;
    } else {
      ++pick[size_t(i)];
      for (int j = i + 1; j < k; ++j) pick[size_t(j)] = pick[size_t(j - 1)] + 1;
    }
  }
  // Fewest terms first, then the smaller coefficients first term by term.
  std::sort(rays.begin(), rays.end(), [](const auto& a, const auto& b) {
    const int sa = Support(a), sb = Support(b);
    if (sa != sb) return sa < sb;
    return a < b;
  });
  Balancings chosen;
  for (auto& ray : rays) {
    if (int(chosen.size()) == d) break;
    chosen.push_back(ray);
    if (Rank(chosen, n) < int(chosen.size())) chosen.pop_back();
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
