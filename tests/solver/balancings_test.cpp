// The exact balancings of equations of any size: smallest positive whole
// coefficients, families, and the explanations of impossible equations,
// checked on tables of equations and against brute force.
#include "solver/balancings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace varnex;

namespace {

// Test-only reader: terms separated by '+', sides by '=', groups in
// parentheses, a charge in braces ("Fe{3+}", "MnO4{-}", "e{-}").
struct Reader {
  std::map<std::string, int> index;
  std::vector<std::string> names;
  int Element(const std::string& name) {
    auto it = index.find(name);
    if (it != index.end()) return it->second;
    index[name] = int(names.size());
    names.push_back(name);
    return int(names.size()) - 1;
  }
  static int64_t Number(const std::string& s, size_t* i) {
    int64_t v = 0;
    bool any = false;
    while (*i < s.size() && std::isdigit(static_cast<unsigned char>(s[*i]))) {
      v = v * 10 + (s[(*i)++] - '0');
      any = true;
    }
    return any ? v : 1;
  }
  std::map<int, int64_t> Group(const std::string& s, size_t* i) {
    std::map<int, int64_t> counts;
    while (*i < s.size() && s[*i] != ')') {
      if (s[*i] == '(') {
        ++*i;
        auto inner = Group(s, i);
        ++*i;  // ')'
        const int64_t k = Number(s, i);
        for (auto& [e, n] : inner) counts[e] += n * k;
      } else if (s[*i] == '{') {
        const size_t close = s.find('}', *i);
        std::string q = s.substr(*i + 1, close - *i - 1);
        *i = close + 1;
        const int64_t sign = q.back() == '-' ? -1 : 1;
        q.pop_back();
        counts[Element("charge")] += sign * (q.empty() ? 1 : std::stoll(q));
      } else {
        std::string name(1, s[(*i)++]);
        while (*i < s.size() && std::islower(static_cast<unsigned char>(s[*i]))) name += s[(*i)++];
        const int64_t n = Number(s, i);
        if (name != "e") counts[Element(name)] += n;  // an electron carries only its charge
      }
    }
    return counts;
  }
};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  int depth = 0;
  for (char ch : s) {
    if (ch == '{') ++depth;
    if (ch == '}') --depth;
    if (ch == sep && depth == 0) {
      parts.push_back(cur);
      cur.clear();
    } else if (ch != ' ') {
      cur += ch;
    }
  }
  parts.push_back(cur);
  return parts;
}

Composition Compose(const std::string& equation) {
  const auto sides = Split(equation, '=');
  Reader reader;
  std::vector<std::map<int, int64_t>> terms;
  int reactants = 0;
  for (size_t s = 0; s < sides.size(); ++s) {
    for (const auto& term : Split(sides[s], '+')) {
      size_t i = 0;
      terms.push_back(reader.Group(term, &i));
      if (s == 0) ++reactants;
    }
  }
  Composition c;
  c.reactants = reactants;
  c.terms = int(terms.size());
  c.elements = int(reader.names.size());
  c.counts.assign(size_t(c.terms) * size_t(c.elements), 0);
  for (int t = 0; t < c.terms; ++t) {
    for (auto& [e, n] : terms[size_t(t)]) c.counts[size_t(e) * size_t(c.terms) + size_t(t)] = n;
  }
  return c;
}

std::vector<BigInt> Big(const std::vector<int64_t>& v) { return {v.begin(), v.end()}; }

std::string Show(const std::vector<BigInt>& v) {
  std::ostringstream out;
  for (size_t i = 0; i < v.size(); ++i) out << (i ? "," : "") << v[i];
  return out.str();
}

// Whether x balances c (signed: right terms count negative).
bool Balances(const Composition& c, const std::vector<BigInt>& x) {
  for (int e = 0; e < c.elements; ++e) {
    BigInt s = 0;
    for (int t = 0; t < c.terms; ++t)
      s += BigInt(c.at(e, t)) * x[size_t(t)] * (t < c.reactants ? 1 : -1);
    if (s != 0) return false;
  }
  return true;
}

BigInt Sum(const std::vector<BigInt>& v) {
  BigInt s = 0;
  for (const auto& x : v) s += x;
  return s;
}

struct SmallestCase {
  const char* equation;
  BalanceKind kind;
  std::vector<const char*> coefficients;
};

TEST(SolveBalanceTest, SmallestPositiveCoefficients) {
  const SmallestCase cases[] = {
      {"H2+O2=H2O", BalanceKind::kBalanced, {"2", "1", "2"}},
      {"C6H12O6+O2=CO2+H2O", BalanceKind::kBalanced, {"1", "6", "6", "6"}},
      {"KMnO4+HCl=KCl+MnCl2+H2O+Cl2", BalanceKind::kBalanced, {"2", "16", "2", "2", "8", "5"}},
      {"MnO4{-}+Fe{2+}+H{+}=Mn{2+}+Fe{3+}+H2O",
       BalanceKind::kBalanced,
       {"1", "5", "8", "1", "5", "4"}},
      {"Fe{3+}+e{-}=Fe{2+}", BalanceKind::kBalanced, {"1", "1", "1"}},
      {"Ca(OH)2+H3PO4=Ca3(PO4)2+H2O", BalanceKind::kBalanced, {"3", "2", "1", "6"}},
      // Counts at the limit: the coefficients outgrow 32 bits.
      {"C499999999H1000000000+O2=CO2+H2O",
       BalanceKind::kBalanced,
       {"1", "749999999", "499999999", "500000000"}},
      // The same term twice: a family, the smallest sum splits it evenly.
      {"H2+H2+O2=H2O", BalanceKind::kFamily, {"1", "1", "1", "2"}},
      // The smallest sum over whole numbers, not a rational optimum scaled up
      // (3,3,2999,3000,3003).
      // Coefficients beyond 64 bits: the machine-word path hands over.
      {"C999999937+H999999929+O999999893=CHO",
       BalanceKind::kBalanced,
       {"999999822000007597", "999999830000006741", "999999866000004473",
        "999999759000018810999521389"}},
      {"C1000H2002+O2+O3=CO2+H2O", BalanceKind::kFamily, {"1", "2", "999", "1000", "1001"}},
      {"H2+O2=H2O+H2O2", BalanceKind::kFamily, {"3", "2", "2", "1"}},
      {"KMnO4+H2O2+H2SO4=K2SO4+MnSO4+O2+H2O",
       BalanceKind::kFamily,
       {"2", "1", "3", "1", "2", "3", "4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    const BalanceAnswer a = SolveBalance(Compose(c.equation));
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_TRUE(a.smallestProven);
    std::vector<BigInt> expected;
    for (const char* v : c.coefficients) expected.emplace_back(v);
    EXPECT_EQ(Show(a.coefficients), Show(expected));
  }
}

struct FamilyCase {
  const char* equation;
  int dimension;
  std::vector<std::vector<int64_t>> family;
};

TEST(SolveBalanceTest, FamiliesShowTheirIndependentReactions) {
  const FamilyCase cases[] = {
      {"H2+O2=H2O+H2O2", 2, {{2, 1, 2, 0}, {1, 1, 0, 1}}},
      {"KMnO4+H2O2+H2SO4=K2SO4+MnSO4+O2+H2O", 2, {{0, 2, 0, 0, 0, 1, 2}, {4, 0, 6, 2, 4, 5, 6}}},
      {"C1000H2002+O2+O3=CO2+H2O", 2, {{2, 3001, 0, 2000, 2002}, {3, 0, 3001, 3000, 3003}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    const Composition comp = Compose(c.equation);
    const BalanceAnswer a = SolveBalance(comp);
    ASSERT_EQ(a.kind, BalanceKind::kFamily);
    EXPECT_EQ(a.dimension, c.dimension);
    ASSERT_EQ(a.family.size(), c.family.size());
    for (size_t i = 0; i < c.family.size(); ++i) {
      EXPECT_EQ(Show(a.family[i]), Show(Big(c.family[i])));
      EXPECT_TRUE(Balances(comp, a.family[i]));
    }
  }
}

struct ImpossibleCase {
  const char* equation;
  BalanceKind kind;
  std::vector<int> alwaysZero;
  std::vector<int> otherSide;
  int unequalElement;
};

TEST(SolveBalanceTest, ImpossibleEquationsExplained) {
  const ImpossibleCase cases[] = {
      // O2 balances only on the left.
      {"C6H12O6=CO2+H2O+O2", BalanceKind::kNotPositive, {}, {3}, -1},
      // Nitrogen has nowhere to go: N2 is 0 in every balancing.
      {"H2+O2+N2=H2O", BalanceKind::kNotPositive, {2}, {}, -1},
      // Two independent balancings, neither positive as written; with O2 on
      // the left both reactions are positive.
      {"H2=H2O+O2+H2O2", BalanceKind::kNotPositive, {}, {2}, -1},
      // Chlorine cannot be made equal; without it Na balances.
      {"NaCl=Na", BalanceKind::kNone, {0, 1}, {}, 1},
      // Without carbon something balances, though not every term.
      {"C=O", BalanceKind::kNone, {0, 1}, {}, 0},
      // No single element is to blame when the rest cannot balance either.
      {"CO=NH", BalanceKind::kNone, {0, 1}, {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    const BalanceAnswer a = SolveBalance(Compose(c.equation));
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_TRUE(a.coefficients.empty());
    EXPECT_EQ(a.alwaysZero, c.alwaysZero);
    EXPECT_EQ(a.otherSide, c.otherSide);
    EXPECT_EQ(a.unequalElement, c.unequalElement);
  }
}

TEST(SolveBalanceTest, EmptyAndMalformedCompositions) {
  EXPECT_EQ(SolveBalance(Composition{}).kind, BalanceKind::kNone);
  Composition shortCounts;
  shortCounts.terms = 3;
  shortCounts.elements = 2;
  shortCounts.counts = {1, 2};
  EXPECT_EQ(SolveBalance(shortCounts).kind, BalanceKind::kNone);
  EXPECT_TRUE(NullSpaceBasis(shortCounts).empty());
  // Terms holding nothing: each balances alone.
  Composition nothing;
  nothing.reactants = 1;
  nothing.terms = 2;
  const BalanceAnswer a = SolveBalance(nothing);
  EXPECT_EQ(a.kind, BalanceKind::kFamily);
  EXPECT_EQ(Show(a.coefficients), "1,1");
  EXPECT_EQ(a.family.size(), 2u);
}

TEST(NullSpaceBasisTest, PrimitiveIndependentBalancings) {
  for (const char* equation : {"H2+O2=H2O+H2O2", "KMnO4+H2O2+H2SO4=K2SO4+MnSO4+O2+H2O",
                               "O2+Fe+Al+Cr=FeO+Fe2O3+Fe3O4+Al2O3+Cr2O3+CrO3", "NaCl=Na"}) {
    SCOPED_TRACE(equation);
    const Composition c = Compose(equation);
    const Balancings basis = NullSpaceBasis(c);
    EXPECT_EQ(int(basis.size()), SolveBalance(c).dimension);
    for (const auto& row : basis) {
      EXPECT_TRUE(Balances(c, row));
      BigInt common = 0;
      for (const auto& x : row) common = gcd(common, x);
      EXPECT_EQ(common, 1);
    }
  }
  EXPECT_EQ(NullSpaceBasis(Compose("O2+Fe+Al+Cr=FeO+Fe2O3+Fe3O4+Al2O3+Cr2O3+CrO3")).size(), 6u);
}

TEST(SmallestBalancingTest, OverTheSpanOfGivenRows) {
  // Rows spanning the family of C1000H2002+O2+O3=CO2+H2O, one of them not
  // primitive: the answer is a whole-number point of their span, not only of
  // their whole-number combinations.
  const Balancings basis = {Big({4, 6002, 0, 4000, 4004}), Big({3, 0, 3001, 3000, 3003})};
  std::vector<BigInt> x;
  bool proven = false;
  ASSERT_TRUE(SmallestBalancing(basis, kDefaultWork, &x, &proven));
  EXPECT_TRUE(proven);
  EXPECT_EQ(Show(x), "1,2,999,1000,1001");
  // No positive point: a row with mixed signs alone.
  EXPECT_FALSE(SmallestBalancing({Big({1, -1, 2})}, kDefaultWork, &x, &proven));
  EXPECT_TRUE(proven);
  EXPECT_FALSE(SmallestBalancing({}, kDefaultWork, &x, &proven));
  EXPECT_FALSE(SmallestBalancing({Big({0, 0})}, kDefaultWork, &x, &proven));
}

// Alkanes C_k H_{2k+2}, k = 1..n, burnt: n + 3 terms, n independent balancings.
Composition Alkanes(int n) {
  std::ostringstream eq;
  for (int k = 1; k <= n; ++k) eq << 'C' << k << 'H' << 2 * k + 2 << '+';
  eq << "O2=CO2+H2O";
  return Compose(eq.str());
}

bool AllPositive(const std::vector<BigInt>& v) {
  for (const auto& x : v) {
    if (x <= 0) return false;
  }
  return !v.empty();
}

TEST(SolveBalanceTest, HundredTermsWithinTheWork) {
  const Composition c = Alkanes(97);
  ASSERT_EQ(c.terms, 100);
  // With the default work, and with almost none: always a positive
  // balancing, never a wrong claim of the smallest.
  for (uint64_t work : {kDefaultWork, uint64_t(2000), uint64_t(0)}) {
    SCOPED_TRACE(work);
    const BalanceAnswer a = SolveBalance(c, work);
    EXPECT_EQ(a.kind, BalanceKind::kFamily);
    EXPECT_EQ(a.dimension, 97);
    EXPECT_TRUE(AllPositive(a.coefficients));
    EXPECT_TRUE(Balances(c, a.coefficients));
    EXPECT_LE(a.family.size(), 97u);
    for (const auto& row : a.family) EXPECT_TRUE(Balances(c, row));
    if (work < 10000) {
      EXPECT_FALSE(a.smallestProven);
    }
  }
  // Every alkane once, then the oxygen they need: no smaller sum exists,
  // since every coefficient is at least 1 and the products follow.
  const BalanceAnswer a = SolveBalance(c);
  EXPECT_TRUE(a.smallestProven);
  EXPECT_EQ(Sum(a.coefficients), 97 + 7178 + 4753 + 4850);
}

TEST(SolveBalanceTest, HostileCompositions) {
  // A count at the very top of int64_t.
  Composition big;
  big.reactants = 1;
  big.terms = 2;
  big.elements = 1;
  big.counts = {INT64_MAX, 1};
  BalanceAnswer a = SolveBalance(big);
  EXPECT_EQ(a.kind, BalanceKind::kBalanced);
  EXPECT_EQ(Show(a.coefficients), "1,9223372036854775807");
  // A charge row at the very bottom, and a row of zeros.
  big.elements = 3;
  big.counts = {INT64_MAX, 1, INT64_MIN, INT64_MIN, 0, 0};
  a = SolveBalance(big);
  EXPECT_EQ(a.kind, BalanceKind::kNone);
  // Negative counts are allowed (a charge): Fe{3+} + e{-} = Fe{2+} with
  // the electron's charge row only.
  EXPECT_EQ(Show(SolveBalance(Compose("Fe{3+}+e{-}=Fe{2+}")).coefficients), "1,1,1");
  // The same term many times over: a family of dimension 40 of which the
  // smallest balancing uses each copy once.
  std::ostringstream many;
  for (int i = 0; i < 40; ++i) many << "H2O2" << (i < 39 ? '+' : '=');
  many << "H2O+O2";
  const Composition copies = Compose(many.str());
  a = SolveBalance(copies);
  EXPECT_EQ(a.kind, BalanceKind::kFamily);
  EXPECT_EQ(a.dimension, 40);
  EXPECT_TRUE(a.smallestProven);
  EXPECT_EQ(Sum(a.coefficients), 40 + 40 + 20);
  EXPECT_EQ(a.family.size(), 40u);
}

TEST(SmallestBalancingTest, OutOfWorkStillPositive) {
  // Fifteen alkanes need half a molecule of oxygen more than whole numbers
  // allow: the search has to work for the smallest sum.
  const Composition c = Alkanes(15);
  const Balancings basis = NullSpaceBasis(c);
  std::vector<BigInt> x;
  bool proven = true;
  ASSERT_TRUE(SmallestBalancing(basis, 3000, &x, &proven));
  EXPECT_FALSE(proven);
  EXPECT_TRUE(AllPositive(x));
  EXPECT_TRUE(Balances(c, x));
  ASSERT_TRUE(SmallestBalancing(basis, kDefaultWork, &x, &proven));
  EXPECT_TRUE(proven);
  EXPECT_EQ(Show(x), Show(SolveBalance(c).coefficients));
}

// Where the work runs out, the balancing answered is the best the search had
// met by then, so it depends on the work each step is counted: the same for
// numbers in machine words and for numbers that outgrow them part way through
// (the second case), at each limit.
TEST(SmallestBalancingTest, OutOfWorkAnswerDependsOnlyOnTheWork) {
  struct Case {
    Composition c;
    uint64_t work;
    const char* expected;
  } cases[] = {
      // One element in fourteen terms: thirteen independent balancings.
      {{9, 14, 1, {4, 9, 5, 6, 12, 14, 1, 7, 896, 1, 8, 9, 384, 7}},
       100000,
       "384,384,384,384,384,384,384,384,384,384,384,384,929,384"},
      {{9, 14, 1, {4, 9, 5, 6, 12, 14, 1, 7, 896, 1, 8, 9, 384, 7}},
       1000000,
       "1,1,1,1,1,1,1,1,1770,1,2,3,4130,2"},
      {{2, 6, 2, {0, 82234216, 0, 0, 19, 4, 2, 0, 0, 19, 1, 80269823}},
       20000,
       "122568802,1,1,1,4328116,3"},
      {{2, 6, 2, {0, 82234216, 0, 0, 19, 4, 2, 0, 0, 19, 1, 80269823}},
       100000,
       "68267679,13,1,1,56265516,1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.work);
    std::vector<BigInt> x;
    bool proven = true;
    ASSERT_TRUE(SmallestBalancing(NullSpaceBasis(k.c), k.work, &x, &proven));
    EXPECT_FALSE(proven);
    EXPECT_TRUE(Balances(k.c, x));
    EXPECT_EQ(Show(x), k.expected);
  }
}

// Every vector of n positive whole numbers with sum exactly s, in
// lexicographic order.
template <class F>
void ForEachComposition(int n, int s, std::vector<int64_t>* x, int at, F&& f) {
  if (at == n - 1) {
    if (s >= 1) {
      (*x)[size_t(at)] = s;
      f(*x);
    }
    return;
  }
  for (int v = 1; v <= s - (n - 1 - at); ++v) {
    (*x)[size_t(at)] = v;
    ForEachComposition(n, s - v, x, at + 1, f);
  }
}

TEST(SolveBalanceTest, MatchesBruteForceOnRandomEquations) {
  std::mt19937 rng(20261213);
  int checked = 0;
  for (int round = 0; round < 400; ++round) {
    Composition c;
    c.terms = 3 + int(rng() % 4);
    c.reactants = 1 + int(rng() % unsigned(c.terms - 1));
    c.elements = 1 + int(rng() % 3);
    c.counts.resize(size_t(c.terms) * size_t(c.elements));
    for (auto& v : c.counts) v = int64_t(rng() % 4);
    // Every third equation gets a charge row, with counts of either sign.
    if (round % 3 == 0) {
      for (int t = 0; t < c.terms; ++t) c.counts[size_t(t)] = int64_t(rng() % 5) - 2;
    }
    SCOPED_TRACE(round);
    const BalanceAnswer a = SolveBalance(c);
    // The first balancing found by increasing sum, lexicographically first
    // among equal sums.
    constexpr int kLimit = 24;
    std::vector<BigInt> first;
    std::vector<int64_t> x(size_t(c.terms));
    for (int s = c.terms; s <= kLimit && first.empty(); ++s) {
      ForEachComposition(c.terms, s, &x, 0, [&](const std::vector<int64_t>& v) {
        if (first.empty() && Balances(c, Big(v))) first = Big(v);
      });
    }
    if (a.kind == BalanceKind::kBalanced || a.kind == BalanceKind::kFamily) {
      EXPECT_TRUE(Balances(c, a.coefficients));
      EXPECT_EQ(a.kind == BalanceKind::kFamily, a.dimension >= 2);
      if (Sum(a.coefficients) <= kLimit) {
        EXPECT_EQ(Show(a.coefficients), Show(first));
        ++checked;
      } else {
        EXPECT_TRUE(first.empty()) << Show(first);
      }
      for (const auto& row : a.family) {
        EXPECT_TRUE(Balances(c, row));
        for (const auto& v : row) {
          EXPECT_GE(v, 0);
        }
      }
      if (a.kind == BalanceKind::kFamily) {
        EXPECT_EQ(int(a.family.size()), a.dimension);
      }
      // The same answer from the span of the null space.
      std::vector<BigInt> x;
      bool proven = false;
      EXPECT_TRUE(SmallestBalancing(NullSpaceBasis(c), kDefaultWork, &x, &proven));
      EXPECT_EQ(Show(x), Show(a.coefficients));
    } else {
      EXPECT_TRUE(first.empty()) << Show(first);
      // Moving the named terms across makes a positive balancing.
      if (a.kind == BalanceKind::kNotPositive && a.alwaysZero.empty()) {
        Composition moved = c;
        for (int t : a.otherSide) {
          for (int e = 0; e < c.elements; ++e) {
            moved.counts[size_t(e) * size_t(c.terms) + size_t(t)] *= -1;
          }
        }
        const BalanceKind k = SolveBalance(moved).kind;
        EXPECT_TRUE(k == BalanceKind::kBalanced || k == BalanceKind::kFamily);
      }
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
