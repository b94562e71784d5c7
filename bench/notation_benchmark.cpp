// What the textbook notation adds on top of the engine: the engine's whole
// pipeline alone, then the same equations through BalanceNotation (reading,
// the window's answer, the family check, the answer text), the reading
// alone, an ionic equation through the exact solver, and the JSON answer.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/chem_equation.h"
#include "notation/answer.h"
#include "notation/json_answer.h"
#include "notation/reading.h"

namespace {

using varnex::notation::BalanceNotation;

constexpr const char* kWindowText = "KMnO4+HCl=KCl+MnCl2+Cl2+H2O";
constexpr const char* kSpaced = "KMnO4 + HCl -> KCl + MnCl2 + Cl2 + H2O";
constexpr const char* kIonic = "MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O";

void BM_Engine(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = std::make_unique<CChemEquation>();
    engine->SetEquation(kWindowText);
    engine->Balance();
    benchmark::DoNotOptimize(engine->m_result);
  }
}
BENCHMARK(BM_Engine);

void BM_NotationWindowText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BalanceNotation(kWindowText, false));
}
BENCHMARK(BM_NotationWindowText);

void BM_NotationSpaced(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BalanceNotation(kSpaced, false));
}
BENCHMARK(BM_NotationSpaced);

void BM_NotationStrict(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BalanceNotation(kWindowText, true));
}
BENCHMARK(BM_NotationStrict);

void BM_ReadOnly(benchmark::State& state) {
  varnex::notation::Reading reading;
  for (auto _ : state) {
    varnex::notation::Read(kIonic, varnex::notation::PlusRule::kTextbook,
                           varnex::notation::BareSignRule::kDigitIsCharge, &reading);
    benchmark::DoNotOptimize(reading.terms.data());
  }
}
BENCHMARK(BM_ReadOnly);

void BM_NotationIonic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BalanceNotation(kIonic, false));
}
BENCHMARK(BM_NotationIonic);

void BM_Json(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        varnex::notation::BalanceToJson(kSpaced, varnex::notation::Language::kEnglish, false));
  }
}
BENCHMARK(BM_Json);

}  // namespace

BENCHMARK_MAIN();
