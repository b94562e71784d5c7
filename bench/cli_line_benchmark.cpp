// varnex-cli's line path in process: the corpus (bench/corpus.txt, comments
// dropped) read from memory by cli::Run in each output mode, its lines
// written to a stream that drops them, against the engine alone on the same
// equations. "line" is the time per line, on one thread; what a mode adds on
// top of the engine is its line time less Engine's. ParallelJson answers the
// lines on two threads (--jobs 2) and counts wall time. The Ordinary runs
// leave out the corpus's last section, the equations with several
// independent balancings, whose exact smallest and determined answers are
// work of their own; the Single runs keep, of those, the lines with a single
// balancing.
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
#include "notation/answer.h"

namespace {

// Which lines of the corpus: all of them; the ordinary ones; the ordinary
// ones with a single balancing, on which the textbook notation and the strict
// grammar do the same work (for a line with several, the textbook notation
// also works out the smallest or the determined one).
enum class Lines { kAll, kOrdinary, kSingle };

std::vector<std::string> ReadCorpus(Lines which) {
  const bool ordinary = which != Lines::kAll;
  std::vector<std::string> lines;
  std::ifstream in(VARNEX_CORPUS);
  std::string line;
  while (std::getline(in, line)) {
    if (ordinary && line.starts_with("# Several independent balancings")) break;
    if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) {
      continue;
    }
    if (which == Lines::kSingle && varnex::notation::BalanceNotation(line, false).dimension > 1) {
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

const std::vector<std::string>& Corpus(Lines which) {
  static const std::vector<std::string> all = ReadCorpus(Lines::kAll);
  static const std::vector<std::string> ordinary = ReadCorpus(Lines::kOrdinary);
  static const std::vector<std::string> single = ReadCorpus(Lines::kSingle);
  return which == Lines::kAll ? all : which == Lines::kOrdinary ? ordinary : single;
}

// A stream buffer that takes every byte and keeps none.
class Discard : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void PerLine(benchmark::State& state, Lines which) {
  state.counters["line"] =
      benchmark::Counter(double(Corpus(which).size()) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The engine as the strict grammar runs it: the text in, the code or the
// result out.
void Engine(benchmark::State& state, Lines which) {
  for (auto _ : state) {
    for (const std::string& text : Corpus(which)) {
      CChemEquation eq;
      eq.SetEquation(text.data(), text.size());
      eq.Balance();
      benchmark::DoNotOptimize(eq.m_error);
      benchmark::DoNotOptimize(eq.m_result[0]);
    }
  }
  PerLine(state, which);
}
BENCHMARK_CAPTURE(Engine, All, Lines::kAll);
BENCHMARK_CAPTURE(Engine, Ordinary, Lines::kOrdinary);
BENCHMARK_CAPTURE(Engine, Single, Lines::kSingle);

void Cli(benchmark::State& state, varnex::cli::Format format, bool strict, Lines which,
         int jobs = 1) {
  std::string input;
  for (const std::string& line : Corpus(which)) input += line + '\n';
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
  PerLine(state, which);
}
BENCHMARK_CAPTURE(Cli, StrictPlain, varnex::cli::Format::kPlain, true, Lines::kAll);
BENCHMARK_CAPTURE(Cli, StrictJson, varnex::cli::Format::kJson, true, Lines::kAll);
BENCHMARK_CAPTURE(Cli, Plain, varnex::cli::Format::kPlain, false, Lines::kAll);
BENCHMARK_CAPTURE(Cli, Json, varnex::cli::Format::kJson, false, Lines::kAll);
BENCHMARK_CAPTURE(Cli, OrdinaryStrictPlain, varnex::cli::Format::kPlain, true, Lines::kOrdinary);
BENCHMARK_CAPTURE(Cli, OrdinaryStrictJson, varnex::cli::Format::kJson, true, Lines::kOrdinary);
BENCHMARK_CAPTURE(Cli, OrdinaryPlain, varnex::cli::Format::kPlain, false, Lines::kOrdinary);
BENCHMARK_CAPTURE(Cli, OrdinaryJson, varnex::cli::Format::kJson, false, Lines::kOrdinary);
BENCHMARK_CAPTURE(Cli, SingleStrictPlain, varnex::cli::Format::kPlain, true, Lines::kSingle);
BENCHMARK_CAPTURE(Cli, SingleStrictJson, varnex::cli::Format::kJson, true, Lines::kSingle);
BENCHMARK_CAPTURE(Cli, SinglePlain, varnex::cli::Format::kPlain, false, Lines::kSingle);
BENCHMARK_CAPTURE(Cli, SingleJson, varnex::cli::Format::kJson, false, Lines::kSingle);
// The lines answered on two threads: wall time per line.
BENCHMARK_CAPTURE(Cli, ParallelJson, varnex::cli::Format::kJson, false, Lines::kAll, 2)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
