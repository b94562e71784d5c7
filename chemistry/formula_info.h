// One formula as students look it up: elements and atom counts, charge,
// oxidation states and relative formula mass (相对分子质量), with the rounded
// relative atomic masses of Chinese textbooks and with the IUPAC standard
// atomic weights.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chemistry/oxidation.h"
#include "notation/reading.h"
#include "solver/exact_number.h"

namespace varnex::chemistry {

struct FormulaInfo {
  std::string formula;        // as typed, spaces around it removed
  notation::ReadError error;  // code 0 when it was read as one term
  std::vector<notation::ElementCount> elements;
  int64_t charge = 0;
  TermStates states;
  // With the textbook's rounded masses; empty when some element has none.
  std::optional<BigRational> relativeMass;
  BigRational molarMass;  // with the IUPAC standard atomic weights
};

FormulaInfo DescribeFormula(std::string_view formula);

// The textbook's rounded relative atomic mass (Cl 35.5), when it has one.
std::optional<BigRational> TextbookMass(int element);
// The IUPAC standard atomic weight, abridged (mass number of the
// longest-lived isotope for elements without one).
BigRational StandardAtomicWeight(int element);

// A mass written in decimal, without trailing zeros: "158.032", "35.5", "18".
std::string MassText(const BigRational& mass);

}  // namespace varnex::chemistry
