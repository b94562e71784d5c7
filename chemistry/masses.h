// 化学方程式计算: the relative formula mass of each term times its coefficient,
// so that the two sides visibly agree, and from a given mass or amount of one
// substance the mass and amount of every other. Exact: BigRational, written
// as decimals (MassText) only at the end.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "notation/answer.h"
#include "notation/json_answer.h"
#include "solver/exact_number.h"

namespace varnex::chemistry {

enum class MassTable { kTextbook, kIupac };

struct TermMass {
  bool electron = false;
  // Per formula unit; empty when an element has no textbook mass.
  std::optional<BigRational> mass;
  std::optional<BigRational> total;  // mass × coefficient
  // With a given quantity: this substance's amount (mol) and mass (g).
  std::optional<BigRational> moles;
  std::optional<BigRational> grams;
};

struct Given {
  std::string formula;  // as typed before "="
  BigRational value;
  bool moles = false;  // "mol", else grams
};

// "KMnO4=31.6g", "KMnO4 = 0.2 mol", "KMnO4=31.6" (grams); false when it is
// not of that shape.
bool ParseGiven(std::string_view text, Given* given);

struct MassReport {
  MassTable table = MassTable::kTextbook;
  std::vector<TermMass> terms;  // one per term of the answer
  // The given substance's term, or -1 (none given, or not in the equation).
  int givenTerm = -1;
  bool givenFound = true;  // false when a quantity was given for no term
};

// The masses of a balanced answer; with given, the quantities of every term.
MassReport Masses(const notation::Answer& answer, MassTable table, const Given* given = nullptr);

// The JSON array of the report: per term but electrons {"term", "index" (in
// the answer's terms), "coefficient",
// "relative_mass", "total", "moles", "grams"}, numbers as exact decimals.
std::string MassesJson(const notation::Answer& answer, const MassReport& report);

// Plain lines: 2×158 + 16×36.5 = …, then the totals of each side; with a given
// quantity one line per substance.
std::vector<std::string> MassLines(const notation::Answer& answer, const MassReport& report,
                                   notation::Language language);

}  // namespace varnex::chemistry
