// SolveBalance on typical and hard equations, from the composition on: what
// the textbook notation adds to reading an equation.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "solver/balancings.h"

using namespace varnex;

namespace {

// Terms as (element, count) lists; the first `reactants` stand on the left.
Composition Make(int reactants,
                 const std::vector<std::vector<std::pair<std::string, int64_t>>>& terms) {
  std::map<std::string, int> index;
  for (const auto& term : terms) {
    for (const auto& [name, n] : term) index.emplace(name, int(index.size()));
  }
  Composition c;
  c.reactants = reactants;
  c.terms = int(terms.size());
  c.elements = int(index.size());
  c.counts.assign(size_t(c.terms) * size_t(c.elements), 0);
  for (int t = 0; t < c.terms; ++t) {
    for (const auto& [name, n] : terms[size_t(t)]) {
      c.counts[size_t(index[name]) * size_t(c.terms) + size_t(t)] += n;
    }
  }
  return c;
}

void Solve(benchmark::State& state, const Composition& c) {
  for (auto _ : state) {
    BalanceAnswer a = SolveBalance(c);
    benchmark::DoNotOptimize(a);
  }
}

// The smallest balancing over the span of a null-space basis, as the
// engine's exact answer asks for it.
void Smallest(benchmark::State& state, const Composition& c) {
  const Balancings basis = NullSpaceBasis(c);
  for (auto _ : state) {
    std::vector<BigInt> x;
    bool proven = false;
    benchmark::DoNotOptimize(SmallestBalancing(basis, kDefaultWork, &x, &proven));
  }
}

const Composition kWater = Make(2, {{{"H", 2}}, {{"O", 2}}, {{"H", 2}, {"O", 1}}});
const Composition kPermanganate = Make(2, {{{"K", 1}, {"Mn", 1}, {"O", 4}},
                                           {{"H", 1}, {"Cl", 1}},
                                           {{"K", 1}, {"Cl", 1}},
                                           {{"Mn", 1}, {"Cl", 2}},
                                           {{"H", 2}, {"O", 1}},
                                           {{"Cl", 2}}});
const Composition kRedoxIons = Make(3, {{{"Mn", 1}, {"O", 4}, {"q", -1}},
                                        {{"Fe", 1}, {"q", 2}},
                                        {{"H", 1}, {"q", 1}},
                                        {{"Mn", 1}, {"q", 2}},
                                        {{"Fe", 1}, {"q", 3}},
                                        {{"H", 2}, {"O", 1}}});
const Composition kPeroxideFamily = Make(3, {{{"K", 1}, {"Mn", 1}, {"O", 4}},
                                             {{"H", 2}, {"O", 2}},
                                             {{"H", 2}, {"S", 1}, {"O", 4}},
                                             {{"K", 2}, {"S", 1}, {"O", 4}},
                                             {{"Mn", 1}, {"S", 1}, {"O", 4}},
                                             {{"O", 2}},
                                             {{"H", 2}, {"O", 1}}});
const Composition kLongAlkane = Make(3, {{{"C", 1000}, {"H", 2002}},
                                         {{"O", 2}},
                                         {{"O", 3}},
                                         {{"C", 1}, {"O", 2}},
                                         {{"H", 2}, {"O", 1}}});
const Composition kOxides = Make(4, {{{"O", 2}},
                                     {{"Fe", 1}},
                                     {{"Al", 1}},
                                     {{"Cr", 1}},
                                     {{"Fe", 1}, {"O", 1}},
                                     {{"Fe", 2}, {"O", 3}},
                                     {{"Fe", 3}, {"O", 4}},
                                     {{"Al", 2}, {"O", 3}},
                                     {{"Cr", 2}, {"O", 3}},
                                     {{"Cr", 1}, {"O", 3}}});
const Composition kNitrogenOxides = Make(7, {{{"O", 2}},
                                             {{"O", 3}},
                                             {{"C", 1}},
                                             {{"N", 1}, {"O", 1}},
                                             {{"N", 2}, {"O", 1}},
                                             {{"N", 1}, {"O", 2}},
                                             {{"N", 2}, {"O", 4}},
                                             {{"C", 1}, {"O", 1}},
                                             {{"C", 1}, {"O", 2}},
                                             {{"N", 2}}});
const Composition kWrongSide = Make(
    1, {{{"C", 6}, {"H", 12}, {"O", 6}}, {{"C", 1}, {"O", 2}}, {{"H", 2}, {"O", 1}}, {{"O", 2}}});

// Alkanes C_k H_{2k+2}, k = 1..n, burnt: a family of dimension n.
Composition Alkanes(int n) {
  std::vector<std::vector<std::pair<std::string, int64_t>>> terms;
  for (int k = 1; k <= n; ++k) terms.push_back({{"C", k}, {"H", 2 * k + 2}});
  terms.push_back({{"O", 2}});
  terms.push_back({{"C", 1}, {"O", 2}});
  terms.push_back({{"H", 2}, {"O", 1}});
  return Make(n + 1, terms);
}
const Composition kAlkanes8 = Alkanes(8);
const Composition kAlkanes97 = Alkanes(97);

BENCHMARK_CAPTURE(Solve, water, kWater);
BENCHMARK_CAPTURE(Solve, permanganate, kPermanganate);
BENCHMARK_CAPTURE(Solve, redox_ions, kRedoxIons);
BENCHMARK_CAPTURE(Solve, wrong_side, kWrongSide);
BENCHMARK_CAPTURE(Solve, peroxide_family, kPeroxideFamily);
BENCHMARK_CAPTURE(Solve, long_alkane_family, kLongAlkane);
BENCHMARK_CAPTURE(Solve, iron_oxides_family, kOxides);
BENCHMARK_CAPTURE(Solve, nitrogen_oxides_family, kNitrogenOxides);
BENCHMARK_CAPTURE(Solve, eight_alkanes_family, kAlkanes8);
BENCHMARK_CAPTURE(Solve, hundred_terms_family, kAlkanes97);
BENCHMARK_CAPTURE(Smallest, iron_oxides_family, kOxides);
BENCHMARK_CAPTURE(Smallest, nitrogen_oxides_family, kNitrogenOxides);
BENCHMARK_CAPTURE(Smallest, long_alkane_family, kLongAlkane);

}  // namespace

BENCHMARK_MAIN();
