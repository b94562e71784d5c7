// What a balanced equation does as a redox reaction.
//
// Each element's atoms are paired across the arrow so that states do not
// cross (价态归中不交叉): reactant atoms in increasing order of state meet
// product atoms in increasing order of state, the pairing of least total
// change. An atom that ends higher was oxidised, lower reduced; the
// electrons transferred are the total rise (equal to the total fall when the
// equation balances in atoms and charge). KClO3 + 6HCl = KCl + 3Cl2 + 3H2O:
// 5; H2S + H2SO4 = S + SO2 + 2H2O: 2; 5NH4NO3 = 2HNO3 + 4N2 + 9H2O: 15.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "chemistry/oxidation.h"
#include "notation/answer.h"
#include "notation/reading.h"
#include "solver/exact_number.h"

namespace varnex::chemistry {

// Atoms of one element that go from one state to another.
struct Transfer {
  int element = 0;
  BigRational from, to;
  BigRational atoms;
};

// One half-reaction, balanced in atoms and charge, in smallest whole numbers;
// text like "MnO4^- + 8H^+ + 5e^- = Mn^2+ + 4H2O". multiplier: the factor
// that adds it into the equation as balanced (into its net ionic equation
// where that differs).
struct HalfReaction {
  bool oxidation = false;
  std::string text;
  BigInt electrons;
  BigRational multiplier;
};

struct RedoxAnalysis {
  bool redox = false;  // some atom changes state
  // False when some term's states were not decided by the rules (the
  // analysis then rests on the states tried), or electrons lost and gained
  // differ (an equation with electrons written in, or not balanced).
  bool decided = true;
  BigRational electrons;             // transferred, in the equation as balanced
  BigRational lost, gained;          // lost by the reducing agents, gained by the oxidising ones
  std::vector<int> oxidised;         // elements (periodic-table index), in order of appearance
  std::vector<int> reduced;          // elements
  std::vector<int> oxidisingAgents;  // term indices
  std::vector<int> reducingAgents;   // term indices
  std::vector<int> oxidationProducts;
  std::vector<int> reductionProducts;
  std::vector<Transfer> transfers;  // the changes only
  // Two half-reactions (oxidation first), or none where the species do not
  // fall cleanly into an oxidation and a reduction group.
  std::vector<HalfReaction> halves;
  // The net ionic equation the half-reactions add up to, where it differs
  // from the equation (a molecular equation written as ions); else empty.
  std::string ionic;
  TermStatesList states;  // per term
};

// Atoms of one element paired from a reactant state to a product state.
struct StatePair {
  BigRational from, to, atoms;
};

// The monotone pairing of one element's reactant and product atoms (state ->
// atoms on each side): lowest state with lowest state, so that no two pairs
// cross.
std::vector<StatePair> PairStates(std::map<BigRational, BigRational> left,
                                  std::map<BigRational, BigRational> right);

// The analysis of a reading with coefficients (one per term; a term with
// coefficient 0 takes no part).
RedoxAnalysis AnalyseRedox(const notation::Reading& reading,
                           const std::vector<BigInt>& coefficients);

// The same without the half-reactions.
RedoxAnalysis AnalyseTransfers(const notation::Reading& reading,
                               const std::vector<BigInt>& coefficients);

// Both into *analysis, in place of what it held, reusing the storage of its
// lists (for callers answering line after line).
void AnalyseRedox(const notation::Reading& reading, const std::vector<BigInt>& coefficients,
                  RedoxAnalysis* analysis);
void AnalyseTransfers(const notation::Reading& reading, const std::vector<BigInt>& coefficients,
                      RedoxAnalysis* analysis);

// Within a family of balancings (several independent ones), the member chemistry
// decides: the one whose pairing has the fewest distinct changes of state
// (KMnO4 + H2O2 + H2SO4: only Mn +7 -> +2 and the peroxide's O -1 -> 0, the
// oxygen at -2 unchanged), when it is the only such member up to scale.
// Returns false, leaving *coefficients alone, when there is none.
bool DeterminedBalancing(const notation::Reading& reading, std::vector<BigInt>* coefficients);

// The answer of an equation in the default notation with the determined
// member of a family in place of the smallest sum: coefficients and result
// replaced, smallestCoefficients set to the smallest sum. Returns whether it
// changed the answer. Strict answers are left alone.
bool ApplyDeterminedBalancing(notation::Answer* answer);

// The equation text of a reading with new coefficients, keeping the user's
// terms and spacing (terms of coefficient 0 left out).
std::string RebuildEquation(const notation::Reading& reading,
                            const std::vector<BigInt>& coefficients);

}  // namespace varnex::chemistry
