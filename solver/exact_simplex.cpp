// An exact simplex in whole numbers: the integer-preserving (Bareiss) form of
// the tableau, where every entry is a whole number and the true tableau is the
// stored one divided by one common positive denominator. No fractions and no
// greatest common divisors in the pivots; the entries are the minors of the
// starting tableau. Solved first in 64-bit integers with every operation
// checked; on an overflow the same program is solved again in big integers.
#include "solver/balancing_tools.h"

namespace varnex::balancing {

namespace {

// After this many pivots in a row that do not move the point, the entering
// column is chosen by Bland's rule, which cannot cycle.
constexpr int kDegenerateBeforeBland = 30;

// The arithmetic of the tableau: exact, reporting overflow for machine words.
struct Machine {
  using N = int64_t;
  static bool Within(N v) { return v < kMachineLimit && v > -kMachineLimit; }
  static bool From(const BigInt& v, N* out) {
    if (v >= kMachineLimit || v <= -kMachineLimit) return false;
    *out = static_cast<int64_t>(v);
    return true;
  }
  static bool From(int64_t v, N* out) {
    *out = v;
    return Within(v);
  }
  // upper - lower, both within the limit.
  template <class S>
  static bool FromDifference(const S& upper, const S& lower, N* out) {
    return From(S(upper - lower), out);
  }
  static BigInt Big(N v) { return BigInt(v); }
  // (a b - c d) / den, the division exact.
  static bool MulSubDiv(N a, N b, N c, N d, N den, N* out) {
    N x, y, z;
    if (__builtin_mul_overflow(a, b, &x) || __builtin_mul_overflow(c, d, &y) ||
        __builtin_sub_overflow(x, y, &z)) {
      return false;
    }
    *out = den == 1 ? z : z / den;  // the first pivot of a program divides by 1
    return Within(*out);
  }
  static bool MulDiv(N a, N b, N den, N* out) {
    N x;
    if (__builtin_mul_overflow(a, b, &x)) return false;
    *out = den == 1 ? x : x / den;
    return Within(*out);
  }
  // *acc += a b.
  static bool AddMul(N a, N b, N* acc) {
    N x;
    return !__builtin_mul_overflow(a, b, &x) && !__builtin_add_overflow(*acc, x, acc) &&
           Within(*acc);
  }
  // The sign of a b - c d.
  static int CompareProducts(N a, N b, N c, N d) {
    const __int128 x = __int128(a) * b, y = __int128(c) * d;
    return x < y ? -1 : x > y ? 1 : 0;
  }
  static uint64_t Size(N) { return 1; }
  // The equality rows; false when they do not fit machine words.
  template <class S>
  static bool Matrix(const ProgramArrays<S>& p, const N** eq) {
    *eq = p.machineEq;
    return p.machineFits;
  }
};

struct Exact {
  using N = BigInt;
  static bool From(const BigInt& v, N* out) {
    *out = v;
    return true;
  }
  static bool From(int64_t v, N* out) {
    *out = v;
    return true;
  }
  static bool FromDifference(const BigInt& upper, const BigInt& lower, N* out) {
    *out = upper - lower;
    return true;
  }
  static bool FromDifference(int64_t upper, int64_t lower, N* out) {
    *out = upper;
    *out -= lower;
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
  template <class S>
  static bool Matrix(const ProgramArrays<S>& p, const N** eq) {
    *eq = p.bigEq;
    return true;
  }
};

enum class Outcome { kDone, kOverflow };

template <class A>
struct Tableau {
  using N = typename A::N;
  explicit Tableau(SimplexTables<N>* t) : tables(*t) {}
  SimplexTables<N>& tables;
  int m = 0;    // constraint rows; row m holds the reduced costs
  int rhs = 0;  // the column of the right-hand sides
  int width = 0;
  N den = 1;  // the common denominator

  N& at(int r, int c) { return tables.cells[size_t(r) * size_t(width) + size_t(c)]; }
  const N& at(int r, int c) const { return tables.cells[size_t(r) * size_t(width) + size_t(c)]; }
  int Basic(int r) const { return tables.basic[size_t(r)]; }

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
    tables.basic[size_t(p)] = q;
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
        if (cmp < 0 || (cmp == 0 && Basic(i) < Basic(leave))) leave = i;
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

// Solves p in A's arithmetic into *tab: on kOptimal the tableau holds the
// optimum. *outcome is kOverflow when a number outgrew the arithmetic.
template <class A, class S>
LpStatus Solve(const ProgramArrays<S>& p, Work* work, Tableau<A>* tabp, Outcome* outcome) {
  using N = typename A::N;
  Tableau<A>& tab = *tabp;
  SimplexTables<N>& t = tab.tables;
  *outcome = Outcome::kDone;
  auto overflow = [&] {
    *outcome = Outcome::kOverflow;
    return LpStatus::kOutOfWork;
  };
  const int n = p.cols, eqRows = p.rows;
  t.upperOf.clear();
  for (int j = 0; j < n; ++j) {
    if (!p.hasUpper[j]) continue;
    if (p.upper[j] < p.lower[j]) return LpStatus::kInfeasible;
    t.upperOf.push_back(j);
  }
  const int slacks = int(t.upperOf.size());
  const int firstArtificial = n + slacks;
  tab.m = eqRows + slacks;
  tab.rhs = firstArtificial + eqRows;
  tab.width = tab.rhs + 1;
  tab.den = 1;
  t.cells.assign(size_t(tab.m + 1) * size_t(tab.width), N(0));
  t.basic.assign(size_t(tab.m), 0);
  if (!work->Spend(uint64_t(tab.m + 1) * uint64_t(tab.width))) return LpStatus::kOutOfWork;
  // x = lower + s with s >= 0; equality rows start on an artificial variable.
  t.lower.resize(size_t(n));
  for (int j = 0; j < n; ++j) {
    if (!A::From(p.lower[j], &t.lower[size_t(j)])) return overflow();
  }
  const N* eq;
  if (!A::Matrix(p, &eq)) return overflow();
  for (int i = 0; i < eqRows; ++i) {
    const N* row = eq + size_t(i) * size_t(n);
    N b;
    if (!A::From(p.rhs[i], &b)) return overflow();
    for (int j = 0; j < n; ++j) {
      if (row[j] != 0 && t.lower[size_t(j)] != 0 && !A::AddMul(-row[j], t.lower[size_t(j)], &b)) {
        return overflow();
      }
    }
    const bool negate = b < 0;
    for (int j = 0; j < n; ++j) tab.at(i, j) = negate ? N(-row[j]) : row[j];
    tab.at(i, firstArtificial + i) = 1;
    tab.at(i, tab.rhs) = negate ? N(-b) : b;
    t.basic[size_t(i)] = firstArtificial + i;
  }
  for (int k = 0; k < slacks; ++k) {
    const int j = t.upperOf[size_t(k)], row = eqRows + k;
    tab.at(row, j) = 1;
    tab.at(row, n + k) = 1;
    if (!A::FromDifference(p.upper[j], p.lower[j], &tab.at(row, tab.rhs))) return overflow();
    t.basic[size_t(row)] = n + k;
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
      if (tab.Basic(i) < firstArtificial) continue;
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
  t.cost.resize(size_t(n));
  for (int j = 0; j < n; ++j) {
    if (!A::From(p.cost[j], &t.cost[size_t(j)])) return overflow();
  }
  const std::vector<N>& cost = t.cost;
  for (int j = 0; j < firstArtificial; ++j) {
    N z = 0;
    if (j < n && !A::AddMul(tab.den, cost[size_t(j)], &z)) return overflow();
    for (int i = 0; i < tab.m; ++i) {
      const int b = tab.Basic(i);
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
      const int b = tab.Basic(i);
      if (b < n && !A::AddMul(-cost[size_t(b)], tab.at(i, tab.rhs), &v)) return overflow();
    }
    tab.at(tab.m, tab.rhs) = v;
  }
  return tab.Run(firstArtificial, firstArtificial, work, outcome);
}

// The optimum in the tableau as x = numerators / denominator.
template <class A, class S>
void ReadPoint(const Tableau<A>& tab, const ProgramArrays<S>& p, LpPoint* point) {
  const size_t n = size_t(p.cols);
  point->denominator = A::Big(tab.den);
  point->numerators.resize(n);
  for (size_t j = 0; j < n; ++j) {
    point->numerators[j] = p.lower[j];
    point->numerators[j] *= point->denominator;
  }
  for (int i = 0; i < tab.m; ++i) {
    const int b = tab.Basic(i);
    if (size_t(b) < n) point->numerators[size_t(b)] += A::Big(tab.at(i, tab.rhs));
  }
}

// Solves p in machine words and, where a number outgrows them, again in big
// numbers (the work of both spent); true when *machine holds the result.
template <class S>
bool SolveEitherWay(const ProgramArrays<S>& p, Work* work, Tableau<Machine>* machine,
                    Tableau<Exact>* big, LpStatus* status) {
  Outcome outcome;
  *status = Solve(p, work, machine, &outcome);
  if (outcome == Outcome::kDone) return true;
  *status = Solve(p, work, big, &outcome);
  return false;
}

}  // namespace

LpStatus SolveLinearProgram(const LinearProgram& lp, Work* work, LpPoint* point) {
  if (lp.machineState == 0) {
    // The equality rows in machine words, converted once per program.
    lp.machineState = 1;
    lp.machineEq.resize(lp.eq.cells.size());
    for (size_t k = 0; k < lp.eq.cells.size(); ++k) {
      if (!Machine::From(lp.eq.cells[k], &lp.machineEq[k])) {
        lp.machineState = -1;
        break;
      }
    }
  }
  ProgramArrays<BigInt> p;
  p.rows = lp.eq.rows;
  p.cols = lp.eq.cols;
  p.machineEq = lp.machineEq.data();
  p.machineFits = lp.machineState > 0;
  p.bigEq = lp.eq.cells.data();
  p.rhs = lp.rhs.data();
  p.cost = lp.cost.data();
  p.lower = lp.lower.data();
  p.upper = lp.upper.data();
  p.hasUpper = lp.hasUpper.data();
  SimplexScratch scratch;
  Tableau<Machine> machine(&scratch.machine);
  Tableau<Exact> big(&scratch.big);
  LpStatus s;
  const bool inMachineWords = SolveEitherWay(p, work, &machine, &big, &s);
  if (s == LpStatus::kOptimal) {
    if (inMachineWords) {
      ReadPoint(machine, p, point);
    } else {
      ReadPoint(big, p, point);
    }
  }
  return s;
}

bool SolveInMachineWords(const ProgramArrays<int64_t>& p, Work* work, SimplexScratch* scratch,
                         int64_t* numerators, int64_t* denominator, LpStatus* status) {
  Tableau<Machine> machine(&scratch->machine);
  Tableau<Exact> big(&scratch->big);
  const bool inMachineWords = SolveEitherWay(p, work, &machine, &big, status);
  if (*status != LpStatus::kOptimal) return true;
  if (!inMachineWords) {
    // The tableau outgrew machine words; its optimum may still fit them.
    ReadPoint(big, p, &scratch->point);
    if (!Machine::From(scratch->point.denominator, denominator)) return false;
    for (int j = 0; j < p.cols; ++j) {
      if (!Machine::From(scratch->point.numerators[size_t(j)], &numerators[j])) return false;
    }
    return true;
  }
  // x = lower + s: numerators = lower den + the basic values of s.
  for (int j = 0; j < p.cols; ++j) {
    if (__builtin_mul_overflow(p.lower[j], machine.den, &numerators[j])) return false;
  }
  for (int i = 0; i < machine.m; ++i) {
    const int b = machine.Basic(i);
    if (b < p.cols &&
        __builtin_add_overflow(numerators[b], machine.at(i, machine.rhs), &numerators[b]))
      return false;
  }
  *denominator = machine.den;
  for (int j = 0; j < p.cols; ++j) {
    if (!Machine::Within(numerators[j])) return false;
  }
  return true;
}

}  // namespace varnex::balancing
