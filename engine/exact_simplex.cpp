// An exact simplex in whole numbers: the integer-preserving (Bareiss) form of
// the tableau, where every entry is a whole number and the true tableau is the
// stored one divided by one common positive denominator. No fractions, no
// greatest common divisors in the pivots, and the numbers stay as small as the
// determinants they are.
#include "engine/balancing_tools.h"

namespace varnex::balancing {

namespace {

// After this many pivots in a row that do not move the point, the entering
// column is chosen by Bland's rule, which cannot cycle.
constexpr int kDegenerateBeforeBland = 30;

struct Tableau {
  IntMatrix t;             // rows 0..m-1 constraints, row m the reduced costs
  std::vector<int> basic;  // basic variable of each constraint row
  BigInt den = 1;          // the common denominator
  int m = 0;
  int rhs = 0;  // the column of the right-hand sides

  uint64_t PivotCost() const {
    const uint64_t bits = den > 1 ? uint64_t(msb(den)) : 0;
    return uint64_t(m + 1) * uint64_t(rhs + 1) * (1 + bits / 64);
  }

  // Bareiss step: t[i][j] = (t[p][q] t[i][j] - t[i][q] t[p][j]) / den, exact.
  void Pivot(int p, int q, int activeCols) {
    const BigInt lead = t.at(p, q);
    for (int i = 0; i <= m; ++i) {
      if (i == p) continue;
      const BigInt f = t.at(i, q);
      for (int j = 0; j < activeCols; ++j) {
        BigInt& cell = t.at(i, j);
        if (f == 0) {
          if (cell != 0) cell = cell * lead / den;
        } else {
          cell = (lead * cell - f * t.at(p, j)) / den;
        }
      }
      BigInt& r = t.at(i, rhs);
      if (f == 0) {
        r = r * lead / den;
      } else {
        r = (lead * r - f * t.at(p, rhs)) / den;
      }
    }
    den = lead;
    basic[size_t(p)] = q;
  }

  // Runs the simplex on the reduced-cost row over columns [0, enterLimit).
  LpStatus Run(int enterLimit, int activeCols, Work* work) {
    int degenerate = 0;
    for (;;) {
      int enter = -1;
      for (int j = 0; j < enterLimit; ++j) {
        const BigInt& z = t.at(m, j);
        if (z >= 0) continue;
        if (degenerate >= kDegenerateBeforeBland) {
          enter = j;
          break;
        }
        if (enter < 0 || z < t.at(m, enter)) enter = j;
      }
      if (enter < 0) return LpStatus::kOptimal;
      int leave = -1;
      for (int i = 0; i < m; ++i) {
        const BigInt& a = t.at(i, enter);
        if (a <= 0) continue;
        if (leave < 0) {
          leave = i;
          continue;
        }
        // rhs_i / a < rhs_leave / a_leave, ties to the smaller basic variable.
        const BigInt lhs = t.at(i, rhs) * t.at(leave, enter);
        const BigInt rhsv = t.at(leave, rhs) * a;
        if (lhs < rhsv || (lhs == rhsv && basic[size_t(i)] < basic[size_t(leave)])) leave = i;
      }
      if (leave < 0) return LpStatus::kUnbounded;
      if (!work->Spend(PivotCost())) return LpStatus::kOutOfWork;
      degenerate = t.at(leave, rhs) == 0 ? degenerate + 1 : 0;
      Pivot(leave, enter, activeCols);
    }
  }
};

}  // namespace

LpStatus SolveLinearProgram(const LinearProgram& lp, Work* work, LpPoint* point) {
  const int n = lp.eq.cols, eqRows = lp.eq.rows;
  std::vector<int> upperOf;
  for (int j = 0; j < n; ++j) {
    if (!lp.hasUpper[size_t(j)]) continue;
    if (lp.upper[size_t(j)] < lp.lower[size_t(j)]) return LpStatus::kInfeasible;
    upperOf.push_back(j);
  }
  const int slacks = int(upperOf.size());
  const int firstArtificial = n + slacks;
  Tableau tab;
  tab.m = eqRows + slacks;
  tab.rhs = firstArtificial + eqRows;
  tab.t = IntMatrix(tab.m + 1, tab.rhs + 1);
  tab.basic.assign(size_t(tab.m), 0);
  IntMatrix& t = tab.t;
  // x = lower + s with s >= 0; equality rows start on an artificial variable.
  for (int i = 0; i < eqRows; ++i) {
    BigInt b = lp.rhs[size_t(i)];
    for (int j = 0; j < n; ++j) {
      if (lp.eq.at(i, j) != 0 && lp.lower[size_t(j)] != 0) b -= lp.eq.at(i, j) * lp.lower[size_t(j)];
    }
    const bool negate = b < 0;
    for (int j = 0; j < n; ++j) t.at(i, j) = negate ? BigInt(-lp.eq.at(i, j)) : lp.eq.at(i, j);
    t.at(i, firstArtificial + i) = 1;
    t.at(i, tab.rhs) = negate ? BigInt(-b) : b;
    tab.basic[size_t(i)] = firstArtificial + i;
  }
  for (int k = 0; k < slacks; ++k) {
    const int j = upperOf[size_t(k)], row = eqRows + k;
    t.at(row, j) = 1;
    t.at(row, n + k) = 1;
    t.at(row, tab.rhs) = lp.upper[size_t(j)] - lp.lower[size_t(j)];
    tab.basic[size_t(row)] = n + k;
  }
  // Phase 1: minimise the sum of the artificial variables.
  if (eqRows > 0) {
    for (int j = 0; j < firstArtificial; ++j) {
      BigInt z = 0;
      for (int i = 0; i < eqRows; ++i) z -= t.at(i, j);
      t.at(tab.m, j) = z;
    }
    BigInt v = 0;
    for (int i = 0; i < eqRows; ++i) v -= t.at(i, tab.rhs);
    t.at(tab.m, tab.rhs) = v;
    const LpStatus s = tab.Run(firstArtificial, tab.rhs, work);
    if (s == LpStatus::kOutOfWork) return s;
    if (t.at(tab.m, tab.rhs) != 0) return LpStatus::kInfeasible;
    // Artificial variables left in the basis sit at 0: swap them for a real
    // column of their row where there is one (the row is redundant otherwise).
    for (int i = 0; i < tab.m; ++i) {
      if (tab.basic[size_t(i)] < firstArtificial) continue;
      int q = -1;
      for (int j = 0; j < firstArtificial && q < 0; ++j) {
        if (t.at(i, j) != 0) q = j;
      }
      if (q < 0) continue;
      if (!work->Spend(tab.PivotCost())) return LpStatus::kOutOfWork;
      if (t.at(i, q) < 0) {
        for (int j = 0; j <= tab.rhs; ++j) t.at(i, j) = -t.at(i, j);
      }
      tab.Pivot(i, q, firstArtificial);
    }
  }
  // Phase 2: the reduced costs of the real objective, scaled by den.
  auto costOf = [&](int var) -> BigInt { return var < n ? lp.cost[size_t(var)] : BigInt(0); };
  for (int j = 0; j < firstArtificial; ++j) {
    BigInt z = tab.den * costOf(j);
    for (int i = 0; i < tab.m; ++i) {
      const int b = tab.basic[size_t(i)];
      if (b < n && lp.cost[size_t(b)] != 0 && t.at(i, j) != 0) z -= lp.cost[size_t(b)] * t.at(i, j);
    }
    t.at(tab.m, j) = z;
  }
  {
    BigInt v = 0;
    for (int i = 0; i < tab.m; ++i) {
      const int b = tab.basic[size_t(i)];
      if (b < n) v -= lp.cost[size_t(b)] * t.at(i, tab.rhs);
    }
    t.at(tab.m, tab.rhs) = v;
  }
  const LpStatus s = tab.Run(firstArtificial, firstArtificial, work);
  if (s != LpStatus::kOptimal) return s;
  point->denominator = tab.den;
  point->numerators.assign(size_t(n), BigInt(0));
  for (int j = 0; j < n; ++j) point->numerators[size_t(j)] = lp.lower[size_t(j)] * tab.den;
  for (int i = 0; i < tab.m; ++i) {
    const int b = tab.basic[size_t(i)];
    if (b < n) point->numerators[size_t(b)] += t.at(i, tab.rhs);
  }
  return LpStatus::kOptimal;
}

}  // namespace varnex::balancing
