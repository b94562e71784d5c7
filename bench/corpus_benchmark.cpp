// The whole pipeline on the corpus of real equations (bench/corpus.txt), each
// equation timed on its own with a fresh engine, 30 times: the median, 90th
// and 99th percentile and maximum over the equations of each one's fastest
// time, in microseconds. The fastest of 30 leaves out what other programs
// on a busy machine add to a run; on a quiet one it is close to the median.
//
//   build/bench/corpus_benchmark [--benchmark_...] [CORPUS]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/chem_equation.h"

namespace {

std::vector<std::string> ReadCorpus(const char* path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// The value below which a share q of the sorted values lies.
double Quantile(const std::vector<double>& sorted, double q) {
  const size_t i = size_t(q * double(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

void Corpus(benchmark::State& state, const std::vector<std::string>* corpus) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::vector<double>> samples(corpus->size());
  for (auto _ : state) {
    for (size_t i = 0; i < corpus->size(); ++i) {
      const std::string& text = (*corpus)[i];
      const auto start = Clock::now();
      CChemEquation eq;
      eq.SetEquation(text.data(), text.size());
      eq.Balance();
      benchmark::DoNotOptimize(eq.m_error);
      benchmark::DoNotOptimize(eq.m_result[0]);
      const auto end = Clock::now();
      samples[i].push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }
  std::vector<double> fastest;
  size_t slowest = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    std::vector<double>& s = samples[i];
    std::sort(s.begin(), s.end());
    fastest.push_back(s.front());
    if (fastest[i] > fastest[slowest]) slowest = i;
  }
  const double slowestTime = fastest[slowest];
  std::sort(fastest.begin(), fastest.end());
  state.counters["median_us"] = Quantile(fastest, 0.5);
  state.counters["p90_us"] = Quantile(fastest, 0.9);
  state.counters["p99_us"] = Quantile(fastest, 0.99);
  state.counters["max_us"] = slowestTime;
  state.counters["equations"] = double(corpus->size());
  state.SetLabel("slowest: " + (*corpus)[slowest]);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* path = argc > 1 ? argv[1] : VARNEX_CORPUS;
  static std::vector<std::string> corpus = ReadCorpus(path);
  if (corpus.empty()) {
    std::fprintf(stderr, "corpus_benchmark: no equations in %s\n", path);
    return 1;
  }
  // Each iteration balances every equation once; 30 samples per equation.
  benchmark::RegisterBenchmark("Corpus/per equation", Corpus, &corpus)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(30);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
