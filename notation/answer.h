// One answer per equation in textbook notation.
//
// The text is read in textbook notation. When every term is of the strict
// grammar (elements, counts and round brackets; spaces, states, marks,
// annotations, typed coefficients, a line number and the arrow with its
// condition aside), the strict grammar reads the same equation, and the answer
// is the engine's exactly, codes included, from CChemEquation. Every other equation
// gets the smallest-sum balancing from SolveBalance. The answer keeps the
// user's text: each term as typed, the coefficient in front, and the arrow,
// spacing and characters between. It also holds what the explanations need.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/reading.h"
#include "solver/balancings.h"

namespace varnex::notation {

// A composition row that stands for the charge rather than an element.
inline constexpr int kChargeRow = -1;

struct Answer {
  std::string_view equation;
  bool strict = false;
  int code = 0;
  bool strictAnswer = false;         // code and coefficients came from CChemEquation
  std::string result;                // code 0: the balanced equation
  std::vector<BigInt> coefficients;  // code 0: one per term

  // How the terms were read; reading.ok() when they could be.
  Reading reading;
  // A reading error behind a non-zero code, or a detail of the engine's code 9.
  ReadError error;
  // Ambiguous bare signs (Fe3+) read as counts: read as charges the equation
  // has no balancing.
  bool readAsCount = false;

  // The composition behind the explanations: element index per row, or
  // kChargeRow.
  std::vector<int> rows;
  // Code 8: rows on one side only (with their side); code 26: the charge.
  std::vector<int> oneSideRows;
  std::vector<bool> oneSideRight;
  // Several independent balancings.
  int dimension = 0;
  Balancings family;
  // False when the answer is not known to be of smallest sum: the work ran
  // out, or the engine's answer to a family is a larger one.
  bool smallest = true;
  // The engine answered a family with a larger sum, or the chemistry layer
  // chose another member: the smallest balancing.
  std::vector<BigInt> smallestCoefficients;
  // A family's member chosen by the redox analysis (chemistry/): only the
  // atoms it pairs across the arrow change state.
  bool redoxDetermined = false;
  // Code 10: why no balancing has every coefficient positive.
  BalanceKind kind = BalanceKind::kBalanced;
  std::vector<int> alwaysZero;
  std::vector<int> otherSide;
  int unequalRow = -1;  // index into rows, or -1
  // The elements balance without the charge: electrons or a medium are missing.
  bool chargeOnly = false;
  // Two elements whose ratio is fixed on each side and differs between the
  // sides (H and O in H2O = H2O2: 2:1 left, 1:1 right); rows -1 when none.
  int ratioRows[2] = {-1, -1};
  int64_t ratioLeft[2] = {0, 0};
  int64_t ratioRight[2] = {0, 0};
  // Typed coefficients.
  bool typed = false;
  bool typedBalanced = false;
  int typedOffRow = -1;  // index into rows
  BigInt typedLeft, typedRight;
};

// The code of an equation the solver found no positive balancing for: 10 when
// it has none, 28 when the work ran out before that was settled.
int UnbalancedCode(const BalanceAnswer& b);

// Balances one equation. strict: the strict grammar exactly (the engine on the
// bytes as they are).
Answer BalanceNotation(std::string_view equation, bool strict);
// The same into *out, reusing the room its strings and lists already hold.
void BalanceNotation(std::string_view equation, bool strict, Answer* out);

// The typed coefficient of a term as a whole number (1 when none was typed;
// the whole part of a fraction).
BigInt TypedCoefficient(const Reading& reading, const Term& term);

// The typed coefficient of a term as a fraction, not reduced: 2 is 2/1, 1/2
// and ½ are 1/2, 1½ is 3/2; 1/1 when none was typed.
struct TypedNumber {
  BigInt numerator = 1;
  BigInt denominator = 1;
};
TypedNumber TypedValue(const Reading& reading, const Term& term);

// A term as read, in Unicode: H₂O, Fe³⁺, CuSO₄·5H₂O, O₂(g)↑.
std::string DisplayTerm(const Reading& reading, const Term& term);
void AppendDisplayTerm(const Reading& reading, const Term& term, std::string* out);
// The balanced equation in Unicode, from the answer's reading and coefficients.
std::string DisplayEquation(const Answer& answer);
// One balancing written as an equation of the terms it uses (those with a
// coefficient above 0), each as typed: 2H2+O2=2H2O.
std::string BalancingText(const Reading& reading, const std::vector<BigInt>& coefficients);

}  // namespace varnex::notation
