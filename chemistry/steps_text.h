// Texts the methods of the working share. Internal to the chemistry layer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chemistry/half_reactions.h"
#include "chemistry/verdict.h"
#include "notation/answer.h"
#include "notation/json_answer.h"

namespace varnex::chemistry {

// The working's view of the equation: one row per element, then the charge.
struct CountTable {
  std::vector<int> rows;                     // element index, or notation::kChargeRow
  std::vector<std::vector<int64_t>> counts;  // rows x terms
  int terms = 0;
  int reactants = 0;
};

CountTable BuildTable(const notation::Reading& r);

// An element's symbol, or "电荷"/"charge" for the charge row.
std::string RowName(int row, notation::Language language);

const char* Pick(notation::Language language, const char* zh, const char* en);

std::string Join(const std::vector<std::string>& parts, notation::Language language,
                 const char* zhSeparator = "，");

// The terms with the given coefficients as an equation in Unicode; a term of
// coefficient 0 is left out, a negative one moves to the other side.
std::string EquationText(const notation::Reading& r, const std::vector<Rational>& coefficients);

// A species written as the notation reads it ("ClO3^-", "e^-") in Unicode:
// "ClO₃⁻", "e⁻".
std::string SpeciesDisplay(std::string_view text);

// Half-reaction terms in Unicode with the given arrow ("→" while it is being
// balanced, "=" once it is).
std::string HalfDisplay(const std::vector<HalfTerm>& terms, const char* arrow);

// The closing line of every method: the balanced equation.
std::string BalancedLine(const notation::Answer& answer, notation::Language language);

}  // namespace varnex::chemistry
