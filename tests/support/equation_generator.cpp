/*
 * Generates random equation strings for tests. Balanceable gives each reactant a random positive
 * coefficient, sums the atoms, and shares that total out among the products, so the equation
 * always has a positive balancing. Arbitrary draws unrelated formulas for both sides. Each
 * equation takes its elements from a shuffled slice of kSymbols, and a Formula holds counts
 * indexed by position in that slice. Render turns one Formula into text, and Join adds the "+" and
 * "=".
 */
#include "tests/support/equation_generator.h"

#include <algorithm>
#include <vector>

namespace varnex::generated {

namespace {

const char* const kSymbols[] = {"H",  "C",  "O",  "N", "S",  "Cl", "Na", "K",
                                "Fe", "Mn", "Ca", "P", "Cu", "Al", "Mg", "Si"};
constexpr int kSymbolCount = int(sizeof kSymbols / sizeof kSymbols[0]);

// Atoms of one formula per element of the equation's pool; 0 where absent.
using Formula = std::vector<int>;

// pool[e] maps the equation's element index to a kSymbols index; a count of 1 is written without a
// digit.
std::string Atom(const std::vector<int>& pool, int e, int count) {
  std::string s = kSymbols[pool[e]];
  if (count > 1) s += std::to_string(count);
  return s;
}

}  // namespace

namespace {

// Writes a formula; when two of its counts share a factor, sometimes as a
// bracket group with that factor as multiplier: Ca(OH)2.
std::string Render(const Formula& f, const std::vector<int>& pool, bool brackets,
                   std::mt19937_64& rng) {
  std::vector<int> present;
  for (int e = 0; e < int(f.size()); ++e) {
    if (f[e] > 0) present.push_back(e);
  }
  std::shuffle(present.begin(), present.end(), rng);
  // The last two elements after the shuffle form the group, and 3 is tried before 2. Counts 6 and
  // 6 give "(XY)3"; counts 2 and 4 give "(XY2)2".
  if (brackets && present.size() >= 2) {
    for (int m : {3, 2}) {
      int a = present[present.size() - 2], b = present.back();
      if (f[a] % m != 0 || f[b] % m != 0) continue;
      std::string s;
      // Every element but the last two is written before the bracket.
      for (size_t i = 0; i + 2 < present.size(); ++i) s += Atom(pool, present[i], f[present[i]]);
      return s + "(" + Atom(pool, a, f[a] / m) + Atom(pool, b, f[b] / m) + ")" + std::to_string(m);
    }
  }
  std::string s;
  for (int e : present) s += Atom(pool, e, f[e]);
  return s;
}

std::string Join(const std::vector<std::string>& left, const std::vector<std::string>& right) {
  std::string s;
  for (size_t i = 0; i < left.size(); ++i) s += (i ? "+" : "") + left[i];
  s += "=";
  for (size_t i = 0; i < right.size(); ++i) s += (i ? "+" : "") + right[i];
  return s;
}

}  // namespace

std::string EquationGenerator::Balanceable() {
  for (;;) {
    const int elements = Uniform(2, options_.maxElements);
    std::vector<int> pool(kSymbolCount);
    for (int i = 0; i < kSymbolCount; ++i) pool[i] = i;
    std::shuffle(pool.begin(), pool.end(), rng_);
    pool.resize(elements);

    const int reactants = Uniform(1, options_.maxReactants);
    const int products = Uniform(1, options_.maxProducts);
    Formula total(elements, 0);
    std::vector<Formula> left(reactants, Formula(elements, 0));
    for (Formula& f : left) {
      const int k = Uniform(1, options_.maxCoefficient);
      // Indices may repeat, so a formula can hold fewer than n elements, but at least one count is
      // always set.
      for (int n = Uniform(1, std::min(3, elements)); n > 0; --n) {
        f[Uniform(0, elements - 1)] = Uniform(1, options_.maxCount);
      }
      for (int e = 0; e < elements; ++e) total[e] += k * f[e];
    }
    // The products share out the reactants' atoms; the last takes the rest.
    std::vector<Formula> right(products, Formula(elements, 0));
    // Product p keeps coefficient c, and the last product keeps 1. Reactant coefficients k plus
    // these make the balancing.
    for (int p = 0; p + 1 < products; ++p) {
      const int c = Uniform(1, 3);
      for (int e = 0; e < elements; ++e) {
        if (total[e] < c || Uniform(0, 2) == 0) continue;
        // The share may be 0. Flooring total/c keeps every total non-negative, so the last product
        // never gets a negative count.
        const int share = Uniform(0, total[e] / c);
        right[p][e] = share;
        total[e] -= c * share;
      }
    }
    right.back() = total;
    bool empty = false;
    // A product whose counts are all zero would render as empty text, so the whole draw is
    // retried.
    for (const Formula& f : right) empty |= *std::max_element(f.begin(), f.end()) == 0;
    if (empty) continue;

    std::vector<std::string> l, r;
    for (const Formula& f : left)
      l.push_back(Render(f, pool, Uniform(0, 99) < options_.bracketChance * 100, rng_));
    for (const Formula& f : right)
      r.push_back(Render(f, pool, Uniform(0, 99) < options_.bracketChance * 100, rng_));
    return Join(l, r);
  }
}

std::string EquationGenerator::Arbitrary() {
  // Arbitrary allows a single element, whereas Balanceable always draws at least two.
  const int elements = Uniform(1, options_.maxElements);
  std::vector<int> pool(kSymbolCount);
  for (int i = 0; i < kSymbolCount; ++i) pool[i] = i;
  std::shuffle(pool.begin(), pool.end(), rng_);
  pool.resize(elements);
  auto side = [&](int terms) {
    std::vector<std::string> out;
    for (int t = 0; t < terms; ++t) {
      Formula f(elements, 0);
      for (int n = Uniform(1, std::min(3, elements)); n > 0; --n) {
        f[Uniform(0, elements - 1)] = Uniform(1, options_.maxCount);
      }
      out.push_back(Render(f, pool, Uniform(0, 99) < options_.bracketChance * 100, rng_));
    }
    return out;
  };
  const int reactants = Uniform(1, options_.maxReactants);
  const int products = Uniform(1, options_.maxProducts);
  auto l = side(reactants);
  return Join(l, side(products));
}

}  // namespace varnex::generated
