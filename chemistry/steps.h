// The working of a balanced equation, step by step, as a textbook sets it
// out, in Chinese or English. The algebraic method (待定系数法) works for every
// equation; its last step's coefficients are the answer's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "notation/answer.h"
#include "notation/json_answer.h"

namespace varnex::chemistry {

enum class Method : uint8_t { kAlgebraic, kOxidationNumber, kHalfReaction };

struct StepBlock {
  Method method = Method::kAlgebraic;
  std::vector<std::string> lines;
  // The coefficients the working ends with, one per term.
  std::vector<BigInt> coefficients;
};

// "algebraic", "oxidation-number", "half-reaction".
const char* MethodName(Method method);

// The algebraic working: one unknown per term, one equation per element (and
// for the charge), the unknowns set freely (one, set to 1; several for a
// family, with why more than one answer exists), each unknown solved in turn,
// the scaling to whole numbers, the check and the balanced equation. Empty
// when the answer has no balancing.
StepBlock AlgebraicSteps(const notation::Answer& answer, notation::Language language);

// Every method that applies to the answer, the algebraic one always among
// them.
std::vector<StepBlock> Steps(const notation::Answer& answer, notation::Language language);

}  // namespace varnex::chemistry
