// Balancing one equation text with the engine.
#pragma once

#include <string>
#include <string_view>

namespace varnex::cli {

struct Outcome {
  int code;            // 0 when balanced, else the engine's error code
  std::string result;  // the balanced equation; empty when code is not 0
};

// Runs a fresh engine on the bytes of equation as they are: NUL bytes and
// bytes from 0x80 up reach the engine unchanged. The engine keeps no state
// outside itself, so calls may run at the same time.
Outcome BalanceEquation(std::string_view equation);

}  // namespace varnex::cli
