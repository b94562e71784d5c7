// An exact simplex in whole numbers: the integer-preserving (Bareiss) form of
// the tableau, where every entry is a whole number and the true tableau is the
// stored one divided by one common positive denominator. No fractions and no
// greatest common divisors in the pivots; the entries are the minors of the
// starting tableau. Solved first in 64-bit integers with every operation
// checked; on an overflow the same program is solved again in big integers.
#include "engine/balancing_tools.h"

namespace varnex::balancing {

namespace {

// After this many pivots in a row that do not move the point, the entering
// column is chosen by Bland's rule, which cannot cycle.
constexpr int kDegenerateBeforeBland = 30;

// The arithmetic of the tableau: exact, reporting overflow for machine words.
struct Machine {
  using N = int64_t;
  static bool From(const BigInt& v, N* out) {
    if (v >= kMachineLimit || v <= -kMachineLimit) return false;
    *out = static_cast<int64_t>(v);
    return true;
  }
  static BigInt Big(N v) { return BigInt(v); }
  // (a b - c d) / den, the division exact.
  static bool MulSubDiv(N a, N b, N c, N d, N den, N* out) {
    N x, y, z;
    if (__builtin_mul_overflow(a, b, &x) || __builtin_mul_overflow(c, d, &y) ||
        __builtin_sub_overflow(x, y, &z)) {
      return false;
    }
    *out = z / den;
    return *out<kMachineLimit&& * out> - kMachineLimit;
  }
  static bool MulDiv(N a, N b, N den, N* out) {
    N x;
    if (__builtin_mul_overflow(a, b, &x)) return false;
    *out = x / den;
    return *out<kMachineLimit&& * out> - kMachineLimit;
  }
  // *acc += a b.
  static bool AddMul(N a, N b, N* acc) {
    N x;
    return !__builtin_mul_overflow(a, b, &x) && !__builtin_add_overflow(*acc, x, acc) &&
           *acc<kMachineLimit&& * acc> - kMachineLimit;
  }
  // The sign of a b - c d.
  static int CompareProducts(N a, N b, N c, N d) {
    const __int128 x = __int128(a) * b, y = __int128(c) * d;
    return x < y ? -1 : x > y ? 1 : 0;
  }
  static uint64_t Size(N) { return 1; }
  // The equality rows in machine words, converted once per program; null
  // when an entry does not fit.
  static const std::vector<N>* Matrix(const LinearProgram& lp) {
    if (lp.machineState == 0) {
      lp.machineState = 1;
      lp.machineEq.resize(lp.eq.cells.size());
      for (size_t k = 0; k < lp.eq.cells.size(); ++k) {
        if (!From(lp.eq.cells[k], &lp.machineEq[k])) {
          lp.machineState = -1;
          break;
        }
      }
    }
    return lp.machineState > 0 ? &lp.machineEq : nullptr;
  }
};

struct Exact {
  using N = BigInt;
  static bool From(const BigInt& v, N* out) {
    *out = v;
    return true;
  }
  static BigInt Big(const N& v) { return v; }
  static bool MulSubDiv(const N& a, const N& b, const N& c, const N& d, const N& den, N* out) {
    *out = (a * b - c * d) / den;
    return true;
  }
  static bool MulDiv(const N& a, const N& b, const N& den, N* out) {
    *out = a * b / den;
    return true;
  }
  static bool AddMul(const N& a, const N& b, N* acc) {
    *acc += a * b;
    return true;
  }
  static int CompareProducts(const N& a, const N& b, const N& c, const N& d) {
    const N x = a * b, y = c * d;
    return x < y ? -1 : x > y ? 1 : 0;
  }
  // A step in big numbers costs some 16 machine steps, plus the square of
  // the numbers' length in 64-bit words for its products and division.
  static uint64_t Size(const N& v) {
    const uint64_t words = v > 1 ? 1 + uint64_t(msb(v)) / 64 : 1;
    return 16 + 2 * words * words;
  }
  static const std::vector<N>* Matrix(const LinearProgram& lp) { return &lp.eq.cells; }
};

enum class Outcome { kDone, kOverflow };

template <class A>
struct Tableau {
  using N = typename A::N;
  int m = 0;    // constraint rows; row m holds the reduced costs
  int rhs = 0;  // the column of the right-hand sides
  int width = 0;
  std::vector<N> cells;
  std::vector<int> basic;  // basic variable of each constraint row
  N den = 1;               // the common denominator

  N& at(int r, int c) { return cells[size_t(r) * size_t(width) + size_t(c)]; }

  uint64_t PivotCost() const { return uint64_t(m + 1) * uint64_t(width) * A::Size(den); }

  // Bareiss step: t[i][j] = (t[p][q] t[i][j] - t[i][q] t[p][j]) / den, exact.
  // Columns from activeCols up to the right-hand side are left alone.
  bool Pivot(int p, int q, int activeCols) {
    const N lead = at(p, q);
    for (int i = 0; i <= m; ++i) {
      if (i == p) continue;
      const N f = at(i, q);
      for (int j = 0; j <= rhs; ++j) {
        if (j == activeCols) j = rhs;
        N& cell = at(i, j);
        if (f == 0) {
          if (cell != 0 && !A::MulDiv(cell, lead, den, &cell)) return false;
        } else if (!A::MulSubDiv(lead, cell, f, at(p, j), den, &cell)) {
          return false;
        }
      }
    }
    den = lead;
    basic[size_t(p)] = q;
    return true;
  }

  // Runs the simplex on the reduced-cost row over columns [0, enterLimit).
  LpStatus Run(int enterLimit, int activeCols, Work* work, Outcome* outcome) {
    int degenerate = 0;
    for (;;) {
      int enter = -1;
      for (int j = 0; j < enterLimit; ++j) {
        const N& z = at(m, j);
        if (z >= 0) continue;
        if (degenerate >= kDegenerateBeforeBland) {
          enter = j;
          break;
        }
        if (enter < 0 || z < at(m, enter)) enter = j;
      }
      if (enter < 0) return LpStatus::kOptimal;
      int leave = -1;
      for (int i = 0; i < m; ++i) {
        const N& a = at(i, enter);
        if (a <= 0) continue;
        if (leave < 0) {
          leave = i;
          continue;
        }
        // rhs_i / a < rhs_leave / a_leave, ties to the smaller basic variable.
        const int cmp = A::CompareProducts(at(i, rhs), at(leave, enter), at(leave, rhs), a);
        if (cmp < 0 || (cmp == 0 && basic[size_t(i)] < basic[size_t(leave)])) leave = i;
      }
      if (leave < 0) return LpStatus::kUnbounded;
      if (!work->Spend(PivotCost())) return LpStatus::kOutOfWork;
      degenerate = at(leave, rhs) == 0 ? degenerate + 1 : 0;
      if (!Pivot(leave, enter, activeCols)) {
        *outcome = Outcome::kOverflow;
        return LpStatus::kOutOfWork;
      }
    }
  }
};

template <class A>
LpStatus Solve(const LinearProgram& lp, Work* work, LpPoint* point, Outcome* outcome) {
  using N = typename A::N;
  *outcome = Outcome::kDone;
  auto overflow = [&] {
    *outcome = Outcome::kOverflow;
    return LpStatus::kOutOfWork;
  };
  const int n = lp.eq.cols, eqRows = lp.eq.rows;
  std::vector<int> upperOf;
  for (int j = 0; j < n; ++j) {
    if (!lp.hasUpper[size_t(j)]) continue;
    if (lp.upper[size_t(j)] < lp.lower[size_t(j)]) return LpStatus::kInfeasible;
    upperOf.push_back(j);
  }
  const int slacks = int(upperOf.size());
  const int firstArtificial = n + slacks;
  Tableau<A> tab;
  tab.m = eqRows + slacks;
  tab.rhs = firstArtificial + eqRows;
  tab.width = tab.rhs + 1;
  tab.cells.assign(size_t(tab.m + 1) * size_t(tab.width), N(0));
  tab.basic.assign(size_t(tab.m), 0);
  if (!work->Spend(uint64_t(tab.m + 1) * uint64_t(tab.width))) return LpStatus::kOutOfWork;
  // x = lower + s with s >= 0; equality rows start on an artificial variable.
  std::vector<N> lower(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    if (!A::From(lp.lower[size_t(j)], &lower[size_t(j)])) return overflow();
  }
  const std::vector<N>* eq = A::Matrix(lp);
  if (eq == nullptr) return overflow();
  for (int i = 0; i < eqRows; ++i) {
    const N* row = eq->data() + size_t(i) * size_t(n);
    N b;
    if (!A::From(lp.rhs[size_t(i)], &b)) return overflow();
    for (int j = 0; j < n; ++j) {
      if (row[j] != 0 && lower[size_t(j)] != 0 && !A::AddMul(-row[j], lower[size_t(j)], &b)) {
        return overflow();
      }
    }
    const bool negate = b < 0;
    for (int j = 0; j < n; ++j) tab.at(i, j) = negate ? N(-row[j]) : row[j];
    tab.at(i, firstArtificial + i) = 1;
    tab.at(i, tab.rhs) = negate ? N(-b) : b;
    tab.basic[size_t(i)] = firstArtificial + i;
  }
  for (int k = 0; k < slacks; ++k) {
    const int j = upperOf[size_t(k)], row = eqRows + k;
    tab.at(row, j) = 1;
    tab.at(row, n + k) = 1;
    if (!A::From(lp.upper[size_t(j)] - lp.lower[size_t(j)], &tab.at(row, tab.rhs)))
      return overflow();
    tab.basic[size_t(row)] = n + k;
  }
  const N minusOne = -1;
  // Phase 1: minimise the sum of the artificial variables.
  if (eqRows > 0) {
    for (int j = 0; j < firstArtificial; ++j) {
      N z = 0;
      for (int i = 0; i < eqRows; ++i) {
        if (!A::AddMul(minusOne, tab.at(i, j), &z)) return overflow();
      }
      tab.at(tab.m, j) = z;
    }
    N v = 0;
    for (int i = 0; i < eqRows; ++i) {
      if (!A::AddMul(minusOne, tab.at(i, tab.rhs), &v)) return overflow();
    }
    tab.at(tab.m, tab.rhs) = v;
    const LpStatus s = tab.Run(firstArtificial, firstArtificial, work, outcome);
    if (s != LpStatus::kOptimal) return s;
    if (tab.at(tab.m, tab.rhs) != 0) return LpStatus::kInfeasible;
    // Artificial variables left in the basis sit at 0: swap them for a real
    // column of their row where there is one (the row is redundant otherwise).
    for (int i = 0; i < tab.m; ++i) {
      if (tab.basic[size_t(i)] < firstArtificial) continue;
      int q = -1;
      for (int j = 0; j < firstArtificial && q < 0; ++j) {
        if (tab.at(i, j) != 0) q = j;
      }
      if (q < 0) continue;
      if (!work->Spend(tab.PivotCost())) return LpStatus::kOutOfWork;
      // The row has not been a pivot row yet, so negating it keeps every
      // entry a minor (of the starting tableau with that row negated).
      if (tab.at(i, q) < 0) {
        for (int j = 0; j < tab.width; ++j) tab.at(i, j) = -tab.at(i, j);
      }
      if (!tab.Pivot(i, q, firstArtificial)) return overflow();
    }
  }
  // Phase 2: the reduced costs of the real objective, scaled by den.
  std::vector<N> cost(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) {
    if (!A::From(lp.cost[size_t(j)], &cost[size_t(j)])) return overflow();
  }
  for (int j = 0; j < firstArtificial; ++j) {
    N z = 0;
    if (j < n && !A::AddMul(tab.den, cost[size_t(j)], &z)) return overflow();
    for (int i = 0; i < tab.m; ++i) {
      const int b = tab.basic[size_t(i)];
      if (b < n && cost[size_t(b)] != 0 && tab.at(i, j) != 0 &&
          !A::AddMul(-cost[size_t(b)], tab.at(i, j), &z)) {
        return overflow();
      }
    }
    tab.at(tab.m, j) = z;
  }
  {
    N v = 0;
    for (int i = 0; i < tab.m; ++i) {
      const int b = tab.basic[size_t(i)];
      if (b < n && !A::AddMul(-cost[size_t(b)], tab.at(i, tab.rhs), &v)) return overflow();
    }
    tab.at(tab.m, tab.rhs) = v;
  }
  const LpStatus s = tab.Run(firstArtificial, firstArtificial, work, outcome);
  if (s != LpStatus::kOptimal) return s;
  point->denominator = A::Big(tab.den);
  point->numerators.assign(size_t(n), BigInt(0));
  for (int j = 0; j < n; ++j)
    point->numerators[size_t(j)] = lp.lower[size_t(j)] * point->denominator;
  for (int i = 0; i < tab.m; ++i) {
    const int b = tab.basic[size_t(i)];
    if (b < n) point->numerators[size_t(b)] += A::Big(tab.at(i, tab.rhs));
  }
  return LpStatus::kOptimal;
}

}  // namespace

LpStatus SolveLinearProgram(const LinearProgram& lp, Work* work, LpPoint* point) {
  Outcome outcome;
  const LpStatus s = Solve<Machine>(lp, work, point, &outcome);
  if (outcome == Outcome::kDone) return s;
  return Solve<Exact>(lp, work, point, &outcome);
}

}  // namespace varnex::balancing
