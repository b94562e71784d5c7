// varnex-cli's line path in process: the corpus (bench/corpus.txt, comments
// dropped) read from memory by cli::Run in each output mode, its lines
// written to a stream that drops them, against the engine alone on the same
// equations. "line" is the time per line; what a mode adds on top of the
// engine is its line time less Engine's.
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

std::vector<std::string> ReadCorpus() {
  std::vector<std::string> lines;
  std::ifstream in(VARNEX_CORPUS);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#' && line.find_first_not_of(" \t") != std::string::npos) {
      lines.push_back(line);
    }
  }
  return lines;
}

const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> corpus = ReadCorpus();
  return corpus;
}

// A stream buffer that takes every byte and keeps none.
class Discard : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void PerLine(benchmark::State& state) {
  state.counters["line"] =
      benchmark::Counter(double(Corpus().size()) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The engine as the strict grammar runs it: the text in, the code or the
// result out.
void Engine(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : Corpus()) {
      CChemEquation eq;
      eq.SetEquation(text.data(), text.size());
      eq.Balance();
      benchmark::DoNotOptimize(eq.m_error);
      benchmark::DoNotOptimize(eq.m_result[0]);
    }
  }
  PerLine(state);
}
BENCHMARK(Engine);

void Cli(benchmark::State& state, varnex::cli::Format format, bool strict) {
  std::string input;
  for (const std::string& line : Corpus()) input += line + '\n';
  varnex::cli::Options options;
  options.format = format;
  options.strict = strict;
  Discard sink;
  std::ostream out(&sink);
  std::ostream err(&sink);
  for (auto _ : state) {
    std::istringstream in(input);
    benchmark::DoNotOptimize(varnex::cli::Run(options, in, out, err));
  }
  PerLine(state);
}
BENCHMARK_CAPTURE(Cli, StrictPlain, varnex::cli::Format::kPlain, true);
BENCHMARK_CAPTURE(Cli, StrictJson, varnex::cli::Format::kJson, true);
BENCHMARK_CAPTURE(Cli, Plain, varnex::cli::Format::kPlain, false);
BENCHMARK_CAPTURE(Cli, Json, varnex::cli::Format::kJson, false);

}  // namespace

BENCHMARK_MAIN();
