#include "cli/outcome.h"

#include <memory>

#include "engine/chem_equation.h"
#include "engine/limits.h"

namespace varnex::cli {

Outcome BalanceEquation(std::string_view equation) {
  // The engine's tables take tens of kilobytes; keep them off the stack.
  auto engine = std::make_unique<CChemEquation>();
  // An empty view may carry a null pointer; the engine gets a real one.
  engine->SetEquation(equation.empty() ? "" : equation.data(), equation.size());
  engine->Balance();
  if (engine->m_error != kOk) return {engine->m_error, {}};
  return {kOk, engine->GetResult()};
}

}  // namespace varnex::cli
