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

// The oxidation-number working (化合价升降法) of a redox equation: the
// changing elements with their states, the electrons lost and gained per
// formula unit (or per atom where only part of a substance changes, as the
// Cl of HCl in KClO3 + 6HCl), the least common multiple and the two
// coefficients it fixes, the rest by inspection, the check. Empty, with
// *why saying so in one line, where it does not apply: no redox, electrons
// written in, states the rules leave open, a family chemistry does not
// decide, or electrons spread so that their count fixes no coefficient.
StepBlock OxidationNumberSteps(const notation::Answer& answer, notation::Language language,
                               std::string* why);

// The half-reaction working of an ionic redox equation: each half balanced
// in turn (atoms other than O and H, O with H2O, H with H^+, in base OH^-
// added to both sides, the charge with e^-), the multipliers, the sum and
// what cancels. Empty, with *why saying so, for an ionic redox equation
// whose species do not fall into two groups; empty without a word for a
// molecular equation or one that is not redox.
StepBlock HalfReactionSteps(const notation::Answer& answer, notation::Language language,
                            std::string* why);

// Every method that applies to the answer: the oxidation-number and the
// half-reaction methods where they apply, then the algebraic one, always,
// opening with a line for each redox method that does not apply.
std::vector<StepBlock> Steps(const notation::Answer& answer, notation::Language language);

}  // namespace varnex::chemistry
