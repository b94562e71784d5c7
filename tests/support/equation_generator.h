// Random equations for the search's comparison tests and benchmarks:
// formulas with and without bracket groups, equations built from a random
// positive coefficient vector (so they can be balanced) and arbitrary ones.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace varnex::generated {

struct GeneratorOptions {
  int maxReactants = 3;
  int maxProducts = 3;
  int maxElements = 5;     // distinct elements drawn for one equation
  int maxCount = 4;        // atoms of one element in one reactant
  int maxCoefficient = 4;  // of the vector the balanceable equations are built from
  double bracketChance = 0.3;
};

class EquationGenerator {
 public:
  explicit EquationGenerator(uint64_t seed, GeneratorOptions options = {})
      : rng_(seed), options_(options) {}

  // An equation with a balancing whose coefficients are all positive.
  std::string Balanceable();
  // Random formulas on both sides; most have no balancing.
  std::string Arbitrary();

 private:
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  std::mt19937_64 rng_;
  GeneratorOptions options_;
};

}  // namespace varnex::generated
