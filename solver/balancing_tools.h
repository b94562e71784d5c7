// The exact tools behind the balancings of an equation of any size: integer
// row reduction, an exact simplex and a branch and bound over whole numbers.
// Internal to the engine; the public face is solver/balancings.h.
#pragma once

#include <cstdint>
#include <vector>

#include "solver/balancings.h"

namespace varnex::balancing {

// Work counted, never timed: every loop of the solvers spends from it and
// stops when it is empty.
struct Work {
  uint64_t left = 0;
  bool Spend(uint64_t amount) {
    if (left < amount) {
      left = 0;
      return false;
    }
    left -= amount;
    return true;
  }
  bool Exhausted() const { return left == 0; }
};

// The least work the first relaxation of a search may use, whatever is left:
// whether any positive balancing exists must always be settled.
inline constexpr uint64_t kRootWorkFloor = 4 * kDefaultWork;

// A dense matrix of whole numbers, row by row.
struct IntMatrix {
  int rows = 0;
  int cols = 0;
  std::vector<BigInt> cells;
  IntMatrix() = default;
  IntMatrix(int r, int c) : rows(r), cols(c), cells(size_t(r) * size_t(c)) {}
  BigInt& at(int r, int c) { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
  const BigInt& at(int r, int c) const { return cells[size_t(r) * size_t(cols) + size_t(c)]; }
};

// Reduces m in place by whole-number row operations to a reduced echelon
// form: each pivot row holds the only non-zero entry of its pivot column, rows
// are kept without a common factor and with a positive pivot, and the rows
// beyond the rank are dropped. Pivots are chosen to fill in least, not in
// column order; pivotCol receives the pivot column of each row.
void ReduceRows(IntMatrix* m, std::vector<int>* pivotCol);

// Whole-number rows without a common factor spanning {x : m x = 0}, one per
// free column of the reduced form, the free coordinate positive.
Balancings KernelRows(const IntMatrix& m);
// The same from a matrix ReduceRows has already reduced, with its pivots.
Balancings KernelOfReduced(const IntMatrix& reduced, const std::vector<int>& pivotCol);

// The echelon form of vectors added one by one: tells whether each new one
// is independent of those kept before.
struct Independence {
  std::vector<std::vector<BigInt>> rows;
  std::vector<int> lead;
  bool Add(std::vector<BigInt> v);
};

// Divides v by the greatest common factor of its entries; false when all are 0.
bool MakePrimitive(std::vector<BigInt>* v);

// The linear program: minimise cost . x subject to eq x = rhs and
// lower <= x <= upper (upper only where hasUpper), over rational x.
struct LinearProgram {
  IntMatrix eq;
  std::vector<BigInt> rhs;
  std::vector<BigInt> cost;
  std::vector<BigInt> lower;
  std::vector<BigInt> upper;
  std::vector<char> hasUpper;
  // eq in machine words, filled by the solver the first time (state 1), or
  // state -1 when an entry does not fit. Reset machineState when eq changes.
  mutable std::vector<int64_t> machineEq;
  mutable int machineState = 0;
};

// The program over the balancings of eq: eq x = 0, every x_t >= lower and
// none bounded above, each costing cost.
inline LinearProgram BalancingProgram(const IntMatrix& eq, int cost, int lower) {
  LinearProgram lp;
  lp.eq = eq;
  lp.rhs.assign(size_t(eq.rows), BigInt(0));
  lp.cost.assign(size_t(eq.cols), BigInt(cost));
  lp.lower.assign(size_t(eq.cols), BigInt(lower));
  lp.upper.assign(size_t(eq.cols), BigInt(0));
  lp.hasUpper.assign(size_t(eq.cols), 0);
  return lp;
}

enum class LpStatus { kOptimal, kInfeasible, kUnbounded, kOutOfWork };

// x = numerators / denominator, denominator positive.
struct LpPoint {
  std::vector<BigInt> numerators;
  BigInt denominator;
};

LpStatus SolveLinearProgram(const LinearProgram& lp, Work* work, LpPoint* point);

// A program's arrays in one kind of number S, as the simplex reads them: eq
// row by row (in machine words where machineFits, and in big numbers for
// S = BigInt), then rhs per row and the rest per column.
template <class S>
struct ProgramArrays {
  int rows = 0;
  int cols = 0;
  bool machineFits = false;
  const int64_t* machineEq = nullptr;
  const BigInt* bigEq = nullptr;
  const S* rhs = nullptr;
  const S* cost = nullptr;
  const S* lower = nullptr;
  const S* upper = nullptr;
  const char* hasUpper = nullptr;
};

// The simplex's tables, kept by a caller that solves many programs so that
// each solve reuses their memory.
template <class N>
struct SimplexTables {
  std::vector<N> cells;
  std::vector<N> lower;
  std::vector<N> cost;
  std::vector<int> basic;
  std::vector<int> upperOf;
};

// The simplex's tables in both kinds of number and a point, kept by a caller
// that solves many programs.
struct SimplexScratch {
  SimplexTables<int64_t> machine;
  SimplexTables<BigInt> big;
  LpPoint point;
};

// SolveLinearProgram for a program given in machine words (and its eq also in
// big numbers), spending the same work and reaching the same optimum: x =
// numerators / *denominator. False when that optimum does not fit within
// kMachineLimit.
bool SolveInMachineWords(const ProgramArrays<int64_t>& p, Work* work, SimplexScratch* scratch,
                         int64_t* numerators, int64_t* denominator, LpStatus* status);

// Minimises cost . x over whole-number x of the program, cost whole. incumbent,
// when not empty, is a whole-number point of the program already known; the
// search returns a best point found in it. Returns false when no whole-number
// point was found; *proven is false when the work ran out first.
bool MinimiseWhole(const LinearProgram& lp, Work* work, std::vector<BigInt>* incumbent,
                   bool* proven);

// The smallest-sum balancing with every coefficient a positive whole number,
// of {x : eq x = 0} (rows may depend on each other; short entries make the
// programs cheap), ties
// going to the lexicographically smallest. False when there is none; then
// *proven is false if the work ran out before that was settled.
bool SmallestPositive(const IntMatrix& eq, Work* work, std::vector<BigInt>* coefficients,
                      bool* proven);

// 1 when some x with eq x = 0 has x_t = 0 where skip[t], x_t <= -1 for the
// terms in flip and x_t >= 1 for the others; 0 when none has; -1 when the
// work ran out.
int PositiveExists(const IntMatrix& eq, const std::vector<char>& skip, const std::vector<int>& flip,
                   Work* work);

// At most d independent balancings of c with non-negative coefficients and
// inclusion-minimal support (the extreme rays of the cone of non-negative
// balancings), those with the fewest terms first; eq is the signed
// composition, d the number of independent balancings. All d of them when c has a positive
// balancing and the work lasts.
Balancings MinimalSupportBalancings(const Composition& c, const IntMatrix& eq, int d, Work* work);

// Entries of a machine-word matrix stay below this in absolute value.
inline constexpr int64_t kMachineLimit = int64_t(1) << 62;

// The balancing, without common factor and with its first free coordinate
// positive, of a matrix reduced with pivot columns in order, of rank cols - 1; false on overflow or
// another rank.
bool OneLineKernel(const int64_t* m, int rank, int cols, const int* pivotCol, int64_t* x);

// The common case in 64-bit integers: true, with the coefficients, when the
// balancings of c are one line with every coefficient positive; false when
// that is not so or the numbers outgrow 64 bits (the exact path decides).
bool SingleBalancingInMachineWords(const Composition& c, std::vector<BigInt>* coefficients);

// The signed composition: rows the elements, terms right of the arrow negated.
IntMatrix SignedComposition(const Composition& c, int skipRow = -1);

}  // namespace varnex::balancing
