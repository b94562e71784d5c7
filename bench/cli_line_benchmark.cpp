// varnex-cli's line path in process: the corpus (bench/corpus.txt, comments
// dropped) read from memory by cli::Run in each output mode, its lines
// written to a stream that drops them, against the engine alone on the same
// equations. "line" is the time per line, on one thread; what a mode adds on
// top of the engine is its line time less Engine's. ParallelJson answers the
// lines on every processor and counts wall time. The Ordinary runs leave out the
// corpus's last section, the equations with several independent balancings,
// whose exact smallest and determined answers are work of their own.
//
//   build/bench/cli_line_benchmark [--benchmark_...]
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/run.h"
#include "engine/chem_equation.h"

namespace {

std::vector<std::string> ReadCorpus(bool ordinary) {
  std::vector<std::string> lines;
  std::ifstream in(VARNEX_CORPUS);
  std::string line;
  while (std::getline(in, line)) {
    if (ordinary && line.starts_with("# Several independent balancings")) break;
    if (!line.empty() && line[0] != '#' && line.find_first_not_of(" \t") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

const std::vector<std::string>& Corpus(bool ordinary) {
  static const std::vector<std::string> all = ReadCorpus(false);
  static const std::vector<std::string> some = ReadCorpus(true);
  return ordinary ? some : all;
}

// A stream buffer that takes every byte and keeps none.
class Discard : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void PerLine(benchmark::State& state, bool ordinary) {
  state.counters["line"] =
      benchmark::Counter(double(Corpus(ordinary).size()) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The engine as the strict grammar runs it: the text in, the code or the
// result out.
void Engine(benchmark::State& state, bool ordinary) {
  for (auto _ : state) {
    for (const std::string& text : Corpus(ordinary)) {
      CChemEquation eq;
      eq.SetEquation(text.data(), text.size());
      eq.Balance();
      benchmark::DoNotOptimize(eq.m_error);
      benchmark::DoNotOptimize(eq.m_result[0]);
    }
  }
  PerLine(state, ordinary);
}
BENCHMARK_CAPTURE(Engine, All, false);
BENCHMARK_CAPTURE(Engine, Ordinary, true);

void Cli(benchmark::State& state, varnex::cli::Format format, bool strict, bool ordinary,
         int jobs = 1) {
  std::string input;
  for (const std::string& line : Corpus(ordinary)) input += line + '\n';
  varnex::cli::Options options;
  options.format = format;
  options.strict = strict;
  options.jobs = jobs;
  Discard sink;
  std::ostream out(&sink);
  std::ostream err(&sink);
  for (auto _ : state) {
    std::istringstream in(input);
    benchmark::DoNotOptimize(varnex::cli::Run(options, in, out, err));
  }
  PerLine(state, ordinary);
}
BENCHMARK_CAPTURE(Cli, StrictPlain, varnex::cli::Format::kPlain, true, false);
BENCHMARK_CAPTURE(Cli, StrictJson, varnex::cli::Format::kJson, true, false);
BENCHMARK_CAPTURE(Cli, Plain, varnex::cli::Format::kPlain, false, false);
BENCHMARK_CAPTURE(Cli, Json, varnex::cli::Format::kJson, false, false);
BENCHMARK_CAPTURE(Cli, OrdinaryStrictPlain, varnex::cli::Format::kPlain, true, true);
BENCHMARK_CAPTURE(Cli, OrdinaryStrictJson, varnex::cli::Format::kJson, true, true);
BENCHMARK_CAPTURE(Cli, OrdinaryPlain, varnex::cli::Format::kPlain, false, true);
BENCHMARK_CAPTURE(Cli, OrdinaryJson, varnex::cli::Format::kJson, false, true);
// The lines answered on every processor: wall time per line.
BENCHMARK_CAPTURE(Cli, ParallelJson, varnex::cli::Format::kJson, false, false, 0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
