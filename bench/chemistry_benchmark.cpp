// What the chemistry layer costs on top of an answer: the redox analysis of
// a balanced equation (oxidation states of every term, the pairing, the
// half-reactions), the oxidation states of one formula, a completion in acid,
// and the JSON answer with the chemistry against the notation's alone.
#include <benchmark/benchmark.h>

#include "chemistry/completion.h"
#include "chemistry/formula_info.h"
#include "chemistry/redox.h"
#include "chemistry/report.h"
#include "notation/answer.h"
#include "notation/json_answer.h"

namespace {

using namespace varnex;

constexpr const char* kMolecular = "2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O";
constexpr const char* kIonic = "MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O";

void Analyse(benchmark::State& state, const char* equation) {
  const notation::Answer a = notation::BalanceNotation(equation, false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(chemistry::AnalyseRedox(a.reading, a.coefficients));
  }
}

void BM_RedoxMolecular(benchmark::State& state) { Analyse(state, kMolecular); }
BENCHMARK(BM_RedoxMolecular);

void BM_RedoxIonic(benchmark::State& state) { Analyse(state, kIonic); }
BENCHMARK(BM_RedoxIonic);

void BM_FormulaStates(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chemistry::DescribeFormula("K3[Fe(CN)6]"));
}
BENCHMARK(BM_FormulaStates);

void BM_CompleteInAcid(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        chemistry::Complete("MnO4^- + Fe^2+ = Mn^2+ + Fe^3+", chemistry::Medium::kAcid));
  }
}
BENCHMARK(BM_CompleteInAcid);

void BM_JsonNotationOnly(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(notation::AnswerToJson(notation::BalanceNotation(kIonic, false),
                                                    notation::Language::kEnglish));
  }
}
BENCHMARK(BM_JsonNotationOnly);

void BM_JsonWithChemistry(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(chemistry::BalanceJson(kIonic, notation::Language::kEnglish, false,
                                                    chemistry::Medium::kNone));
  }
}
BENCHMARK(BM_JsonWithChemistry);

void BM_PlainAnswer(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        chemistry::AnswerEquation(kMolecular, false, chemistry::Medium::kNone));
  }
}
BENCHMARK(BM_PlainAnswer);

}  // namespace

BENCHMARK_MAIN();
