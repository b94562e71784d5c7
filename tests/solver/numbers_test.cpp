// The solver's one gcd, one decimal writer and one elimination: the same
// answers in machine words and in numbers of any size, whatever the pivots.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "solver/balancings.h"
#include "solver/decimal.h"
#include "solver/elimination.h"
#include "solver/rank.h"
#include "solver/whole_numbers.h"

using namespace varnex;

namespace {

BigInt Power(BigInt base, int exponent) {
  BigInt r = 1;
  while (exponent-- > 0) r *= base;
  return r;
}

TEST(AppendDecimal, MachineAndBigNumbers) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const BigInt kChunk("1000000000000000000");
  const BigInt cases[] = {0,
                          1,
                          -1,
                          9999,
                          kMax,
                          kMin,
                          BigInt(kMax) + 1,
                          BigInt(kMin) - 1,
                          kChunk * kChunk,
                          kChunk * kChunk - 1,
                          -(kChunk * kChunk + 7),
                          kChunk * kChunk * kChunk * 12345 + 42,
                          BigInt("123456789012345678901234567890123456789012345678901234567890")};
  for (const BigInt& v : cases) {
    const std::string expected = v.str();
    SCOPED_TRACE(expected);
    std::string out = "[";
    AppendDecimal(v, &out);
    EXPECT_EQ(out, "[" + expected);
    if (v >= kMin && v <= kMax) {
      std::string machine;
      AppendDecimal(static_cast<int64_t>(v), &machine);
      EXPECT_EQ(machine, expected);
    }
  }
}

TEST(Decimal, WritesIntoABufferOnlyWhenItFits) {
  char out[6] = "xxxxx";
  EXPECT_FALSE(WriteDecimal(BigInt(-12345), out, 6));  // six characters and the NUL
  EXPECT_STREQ(out, "xxxxx");
  EXPECT_TRUE(WriteDecimal(BigInt(-1234), out, 6));
  EXPECT_STREQ(out, "-1234");
  char word[20];
  EXPECT_EQ(WriteDecimal(INT64_MAX, word), 19);
  EXPECT_STREQ(word, "9223372036854775807");
  EXPECT_EQ(WriteDecimal(0, word), 1);
  EXPECT_STREQ(word, "0");
}

TEST(GcdOf, EveryWidthAgrees) {
  struct Case {
    int64_t a, b, gcd;
  } cases[] = {
      {0, 0, 0},         {0, -9, 9},
      {12, 18, 6},       {-12, 18, 6},
      {17, 5, 1},        {int64_t(1) << 40, int64_t(3) << 38, int64_t(1) << 38},
      {INT64_MAX, 7, 7}, {INT64_MAX - 1, INT64_MAX, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(GcdOf(c.a, c.b), c.gcd);
    EXPECT_EQ(GcdOf<__int128>(c.a, c.b), c.gcd);
    EXPECT_EQ(GcdOf(BigInt(c.a), BigInt(c.b)), c.gcd);
  }
  // Numbers of very different lengths, and of equal lengths, in big numbers.
  const BigInt p = Power(3, 200) * 1000003, q = Power(3, 150) * 999983;
  EXPECT_EQ(GcdOf(p, q), Power(3, 150));
  EXPECT_EQ(GcdOf(-q, p * 7), Power(3, 150));
  EXPECT_EQ(GcdOf(Power(2, 300), BigInt(96)), 32);
}

// A random rows x cols matrix with small entries, some zero.
std::vector<int64_t> RandomMatrix(std::mt19937* rng, int rows, int cols) {
  std::uniform_int_distribution<int> value(-6, 6), zero(0, 2);
  std::vector<int64_t> m(size_t(rows) * size_t(cols));
  for (int64_t& v : m) v = zero(*rng) == 0 ? 0 : value(*rng);
  return m;
}

TEST(Eliminate, ReducedFormWhateverTheNumbersAndPivots) {
  std::mt19937 rng(11);
  for (int trial = 0; trial < 300; ++trial) {
    const int rows = 1 + int(rng() % 6), cols = 1 + int(rng() % 7);
    SCOPED_TRACE(trial);
    std::vector<int64_t> machine = RandomMatrix(&rng, rows, cols);
    std::vector<BigInt> big(machine.begin(), machine.end()), fill = big;
    std::vector<int> order(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) order[size_t(c)] = cols - 1 - c;
    const auto n = static_cast<size_t>(cols);
    std::vector<int> machinePivots(n), bigPivots(n), fillPivots(n);
    const int rank =
        Eliminate(machine.data(), rows, cols, Pivots::kInOrder, order.data(), machinePivots.data());
    ASSERT_GE(rank, 0);
    ASSERT_EQ(Eliminate(big.data(), rows, cols, Pivots::kInOrder, order.data(), bigPivots.data()),
              rank);
    ASSERT_EQ(Eliminate(fill.data(), rows, cols, Pivots::kLeastFill, nullptr, fillPivots.data()),
              rank);
    // In machine words and in big numbers: the same cells.
    for (size_t k = 0; k < machine.size(); ++k) EXPECT_EQ(big[k], machine[k]);
    for (int r = 0; r < rank; ++r) {
      const int pc = machinePivots[size_t(r)];
      EXPECT_EQ(bigPivots[size_t(r)], pc);
      // The pivot is positive and alone in its column; the row has no common factor.
      EXPECT_GT(machine[size_t(r * cols + pc)], 0);
      int64_t g = 0;
      for (int i = 0; i < rows; ++i) {
        if (i != r) {
          EXPECT_EQ(machine[size_t(i * cols + pc)], 0);
        }
      }
      for (int c = 0; c < cols; ++c) g = GcdOf(g, machine[size_t(r * cols + c)]);
      EXPECT_EQ(g, 1);
    }
    for (size_t k = size_t(rank) * size_t(cols); k < machine.size(); ++k) EXPECT_EQ(machine[k], 0);
    // Taking the first free pivot in order: the pivot columns are the first
    // independent columns in the order given.
    for (int r = 1; r < rank; ++r) {
      EXPECT_LT(cols - 1 - machinePivots[size_t(r - 1)], cols - 1 - machinePivots[size_t(r)]);
    }
  }
}

TEST(Eliminate, MachineWordsReportOverflow) {
  // Two rows whose combination needs more than 64 bits.
  const int64_t big = (int64_t(1) << 61) + 1;
  int64_t m[] = {big, 3, 0, 2, big - 2, 1};
  int pivots[3];
  EXPECT_EQ(Eliminate(m, 2, 3, Pivots::kInOrder, nullptr, pivots), -1);
  std::vector<BigInt> exact = {big, 3, 0, 2, big - 2, 1};
  EXPECT_EQ(Eliminate(exact.data(), 2, 3, Pivots::kInOrder, nullptr, pivots), 2);
}

// The composition of a random equation: counts of 0 to 4 times scale, or 1,
// so scale may be up to a fifth of INT64_MAX.
Composition RandomComposition(std::mt19937* rng, int elements, int terms, int64_t scale) {
  Composition c;
  c.elements = elements;
  c.terms = terms;
  c.reactants = terms / 2;
  c.counts.resize(size_t(elements) * size_t(terms));
  std::uniform_int_distribution<int> value(0, 4);
  for (int64_t& v : c.counts) v = value(*rng) * scale + (value(*rng) == 0 ? 1 : 0);
  return c;
}

TEST(NullSpaceDimension, SameInMachineWordsAndBeyond) {
  std::mt19937 rng(5);
  for (int64_t scale : {int64_t(1), int64_t(1) << 40, int64_t(1) << 60, INT64_MAX / 5}) {
    for (int trial = 0; trial < 60; ++trial) {
      const Composition c = RandomComposition(&rng, 1 + int(rng() % 5), 1 + int(rng() % 7), scale);
      SCOPED_TRACE(trial);
      EXPECT_EQ(NullSpaceDimension(c), int(NullSpaceBasis(c).size()));
    }
  }
  Composition empty;
  EXPECT_EQ(NullSpaceDimension(empty), 0);
  // Every term a balancing of its own: no element row at all.
  Composition noElements;
  noElements.terms = 3;
  EXPECT_EQ(NullSpaceDimension(noElements), 3);
}

}  // namespace
