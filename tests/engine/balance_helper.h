// Runs one equation through a fresh engine: the code and, when it is 0, the
// result text. The one seam the end-to-end tables use.
#pragma once

#include <string>

#include "engine/chem_equation.h"

struct Outcome {
  int code;
  std::string text;
};

inline Outcome BalanceText(const std::string& equation) {
  CChemEquation eq;
  eq.SetEquation(equation.data(), equation.size());
  eq.Balance();
  return Outcome{eq.m_error, eq.m_error == 0 ? std::string(eq.GetResult()) : std::string()};
}
