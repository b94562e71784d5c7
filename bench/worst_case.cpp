// Hunts for the equation within the engine's limits that takes longest to
// balance: random equations of every shape (up to 20 terms, sides of up to 49
// characters, one-letter symbols so that many terms fit), then hill climbing
// from the slowest ones by changing one count, one symbol or one term at a
// time. Prints the slowest found, with its answer, and how many equations
// the search answered only thanks to the bounds of the null space.
//
//   build/bench/worst_case [seconds] [seed]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/limits.h"
#include "engine/search.h"
#include "tests/support/prepared_search.h"

using namespace varnex;

namespace {

using Clock = std::chrono::steady_clock;

const char kSymbols[] = "HCNOSPKFBIUVWY";
constexpr int kSymbolCount = int(sizeof kSymbols - 1);

// One term: (symbol index, count) pairs.
using Term = std::vector<std::pair<int, int>>;

struct Shape {
  std::vector<Term> left, right;
};

std::string Render(const Shape& s) {
  auto side = [](const std::vector<Term>& terms) {
    std::string out;
    for (size_t i = 0; i < terms.size(); ++i) {
      if (i > 0) out += '+';
      for (auto [e, n] : terms[i]) {
        out += kSymbols[e];
        if (n > 1) out += std::to_string(n);
      }
    }
    return out;
  };
  return side(s.left) + "=" + side(s.right);
}

bool WithinLimits(const Shape& s) {
  const std::string text = Render(s);
  const size_t eq = text.find('=');
  return s.left.size() + s.right.size() <= size_t(kMaxTerms) && eq <= size_t(kMaxSideChars) &&
         text.size() - eq - 1 <= size_t(kMaxSideChars) && !s.left.empty() && !s.right.empty();
}

struct Generator {
  std::mt19937_64 rng;
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  Term RandomTerm(int elements, int maxCount) {
    Term t;
    const int n = Uniform(1, std::min(3, elements));
    std::vector<int> pool(static_cast<size_t>(elements));
    for (int i = 0; i < elements; ++i) pool[size_t(i)] = i;
    std::shuffle(pool.begin(), pool.end(), rng);
    for (int i = 0; i < n; ++i) {
      // Mostly small counts, now and then a large one.
      const int count = Uniform(0, 9) == 0 ? Uniform(1, maxCount) : Uniform(1, 9);
      t.push_back({pool[size_t(i)], count});
    }
    return t;
  }

  Shape Random() {
    Shape s;
    const int elements = Uniform(1, 6);
    const int maxCount = Uniform(0, 3) == 0 ? 999 : 30;
    const int terms = Uniform(2, kMaxTerms);
    const int left = Uniform(1, terms - 1);
    for (int i = 0; i < terms; ++i) {
      (i < left ? s.left : s.right).push_back(RandomTerm(elements, maxCount));
    }
    while (!WithinLimits(s)) {
      auto& side = s.left.size() > s.right.size() ? s.left : s.right;
      if (side.size() <= 1) return Random();
      side.pop_back();
    }
    return s;
  }

  Shape Mutate(Shape s) {
    auto& side = Uniform(0, 1) ? s.left : s.right;
    Term& t = side[size_t(Uniform(0, int(side.size()) - 1))];
    auto& atom = t[size_t(Uniform(0, int(t.size()) - 1))];
    switch (Uniform(0, 4)) {
      case 0:
        atom.second = std::max(1, atom.second + Uniform(-3, 3));
        break;
      case 1:
        atom.second = Uniform(1, 99);
        break;
      case 2:
        atom.first = Uniform(0, 5);
        break;
      case 3:
        side.push_back(RandomTerm(6, 30));
        break;
      default:
        if (side.size() > 1) side.erase(side.begin() + Uniform(0, int(side.size()) - 1));
    }
    return WithinLimits(s) ? s : Shape{};
  }
};

// Microseconds one Balance takes, the least of a few runs; -1 when the text
// never reaches the search.
double Time(const std::string& text, int runs) {
  double best = 1e30;
  for (int r = 0; r < runs; ++r) {
    const auto start = Clock::now();
    CChemEquation eq;
    eq.SetEquation(text.data(), text.size());
    eq.Balance();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (eq.m_error != 0 && eq.m_error != kErrUnbalanceable) return -1;
    best = std::min(best, us);
  }
  return best;
}

struct Found {
  double us;
  std::string text;
  Shape shape;
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  Generator gen{std::mt19937_64(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1)};
  std::vector<Found> top;
  long tried = 0, reached = 0, gaveUpBefore = 0, gaveUpAfter = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);

  auto consider = [&](const Shape& s) {
    if (s.left.empty()) return;
    const std::string text = Render(s);
    ++tried;
    const double us = Time(text, 1);
    if (us < 0) return;
    ++reached;
    if (top.size() < 20 || us > top.back().us) {
      top.push_back({Time(text, 3), text, s});
      std::sort(top.begin(), top.end(), [](auto& a, auto& b) { return a.us > b.us; });
      if (top.size() > 20) top.pop_back();
    }
  };

  // Half the time random equations, half hill climbing from the slowest.
  const auto half = Clock::now() + std::chrono::duration<double>(seconds / 2);
  while (Clock::now() < half) consider(gen.Random());
  while (Clock::now() < end && !top.empty()) {
    const Found& from = top[size_t(gen.Uniform(0, int(top.size()) - 1))];
    consider(gen.Mutate(from.shape));
  }

  // How often the bounds decide where the plain search gave up, on the
  // slowest equations found.
  for (const Found& f : top) {
    const PreparedSearch prepared(f.text);
    if (!prepared.searched) continue;
    const CChemEquation& eq = prepared.eq;
    const LinkTable& links = prepared.links;
    const PivotForm& form = prepared.form;
    Coefficient cur[kMaxTerms];
    SearchOutcome out;
    gaveUpBefore += FastSearch(eq, links, form, cur, kSearchBudget, &out, Pruning::kNone) ==
                    FastResult::kGaveUp;
    gaveUpAfter += FastSearch(eq, links, form, cur, kSearchBudget, &out) == FastResult::kGaveUp;
  }

  // Timed again once the hunt is over, the least of many runs: times taken
  // while hunting, the least of one or three runs, run high.
  for (Found& f : top) f.us = Time(f.text, 21);
  std::sort(top.begin(), top.end(), [](auto& a, auto& b) { return a.us > b.us; });

  std::printf("%ld equations tried, %ld reached the search\n", tried, reached);
  std::printf("of the 20 slowest, the search gave up on %ld without the bounds, %ld with them\n",
              gaveUpBefore, gaveUpAfter);
  for (const Found& f : top) {
    CChemEquation eq;
    eq.SetEquation(f.text.data(), f.text.size());
    eq.Balance();
    std::printf("%10.1f us  %s  ->  %s\n", f.us, f.text.c_str(),
                eq.m_error == 0 ? eq.GetResult() : "code 10");
  }
  return 0;
}
