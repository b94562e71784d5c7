// The fast search and the odometer side by side, on named equations and on a
// batch of 10,000 generated ones. Each benchmark times the search alone, on an
// engine whose pipeline has already built the matrix and the links.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/search.h"
#include "tests/support/equation_generator.h"
#include "tests/support/prepared_search.h"

using namespace varnex;

namespace {

// Candidates the odometer may test before a benchmark calls it unfinished:
// far more than a second's worth.
constexpr uint64_t kOdometerLimit = 200000000;

using Prepared = PreparedSearch;

void Fast(benchmark::State& state, const Prepared* p) {
  Coefficient cur[kMaxTerms];
  SearchOutcome out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FastSearch(p->eq, p->links, p->form, cur, kSearchBudget, &out));
  }
}

void Odometer(benchmark::State& state, const Prepared* p) {
  Coefficient cur[kMaxTerms];
  SearchOutcome out;
  for (auto _ : state) {
    out = OdometerSearch(p->eq, p->links, cur, kOdometerLimit);
    if (out.stopped) {
      state.SkipWithError("unfinished after 2e8 candidates");
      return;
    }
  }
  state.counters["candidates"] = double(out.tests);
}

// The whole pipeline, as the programs call it.
void Balance(benchmark::State& state, const std::vector<std::string>* texts) {
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      CChemEquation eq;
      eq.SetEquation(text.data(), text.size());
      eq.Balance();
      benchmark::DoNotOptimize(eq.m_error);
    }
  }
  state.counters["equations"] = double(texts->size());
}

// The generated batch: those equations that reach the search (they have a
// balancing with all coefficients positive) and on which the odometer
// finishes within a second.
std::vector<std::unique_ptr<Prepared>> GeneratedBatch(std::vector<std::string>* texts) {
  generated::EquationGenerator balanceable(11, {4, 4, 5, 4, 4, 0.3});
  generated::EquationGenerator arbitrary(12, {});
  std::vector<std::unique_ptr<Prepared>> batch;
  Coefficient cur[kMaxTerms];
  for (int i = 0; i < 10000; ++i) {
    texts->push_back(i % 2 == 0 ? balanceable.Balanceable() : arbitrary.Arbitrary());
    auto p = std::make_unique<Prepared>(texts->back());
    if (!p->searched) continue;
    const auto start = std::chrono::steady_clock::now();
    OdometerSearch(p->eq, p->links, cur, 50000000);
    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
      batch.push_back(std::move(p));
    }
  }
  return batch;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* named[][2] = {
      {"H2+O2=H2O", "H2+O2=H2O"},
      {"KMnO4+HCl", "KMnO4+HCl=KCl+MnCl2+Cl2+H2O"},
      {"C8H18+O2", "C8H18+O2=CO2+H2O"},
      {"C100H202+O2", "C100H202+O2=CO2+H2O"},
      {"C300H602+O2", "C300H602+O2=CO2+H2O"},
      {"K4Fe(CN)6+KMnO4+H2SO4", "K4Fe(CN)6+KMnO4+H2SO4=KHSO4+Fe2(SO4)3+MnSO4+HNO3+CO2+H2O"},
  };
  std::vector<std::unique_ptr<Prepared>> keep;
  for (const auto& [name, text] : named) {
    keep.push_back(std::make_unique<Prepared>(text));
    const Prepared* p = keep.back().get();
    benchmark::RegisterBenchmark((std::string("Fast/") + name).c_str(), Fast, p)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("Odometer/") + name).c_str(), Odometer, p)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(1);
  }

  static std::vector<std::string> texts;
  static std::vector<std::unique_ptr<Prepared>> batch = GeneratedBatch(&texts);
  auto fastBatch = [](benchmark::State& state) {
    Coefficient cur[kMaxTerms];
    SearchOutcome out;
    for (auto _ : state) {
      for (auto& p : batch) {
        benchmark::DoNotOptimize(FastSearch(p->eq, p->links, p->form, cur, kSearchBudget, &out));
      }
    }
    state.counters["equations"] = double(batch.size());
  };
  auto odometerBatch = [](benchmark::State& state) {
    Coefficient cur[kMaxTerms];
    for (auto _ : state) {
      for (auto& p : batch) benchmark::DoNotOptimize(OdometerSearch(p->eq, p->links, cur));
    }
    state.counters["equations"] = double(batch.size());
  };
  benchmark::RegisterBenchmark("Fast/generated batch", fastBatch)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Odometer/generated batch", odometerBatch)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("Balance/all 10000 generated", Balance, &texts)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
