// Oxidation states (化合价) of the elements of one term, by the textbook
// rules: an element alone 0; F -1; alkali metals +1 and alkaline-earth metals
// +2 in compounds; H +1, but -1 with metals, B and Si only (NaH, LiAlH4,
// NaBH4); O -2, but solved from the charge where it is the only element the
// rules leave open (H2O2 -1, KO2 -1/2, OF2 +2); the common polyatomic ions
// and ligands (SO4 2-, NO3 -, NH4 +, CN -, SCN -, NH3 ...) as environments of
// their own, whether bracketed or not (NH4NO3: N -3 and N +5); the most
// electronegative open non-metal at its lowest state (N before Cl where there
// is no oxygen: NCl3 N -3, Cl +1) and the usual states of metals where two or
// more elements are open (FeS2: Fe +2, S -1); the rest from the charge, as an
// exact average where it is not whole (Fe3O4 +8/3, C3H8 -8/3). A state above
// the element's highest is taken up by peroxo groups where the oxygen allows
// (CrO5: Cr +6, O -2 and four O -1; H2SO5, S2O8 2-: S +6); otherwise it, like
// two metals left open, is marked undecided. Everything exact: BigRational,
// never floating point.
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chemistry/small_rational.h"
#include "notation/reading.h"
#include "solver/exact_number.h"

namespace varnex::chemistry {

// One element in one environment of a formula unit.
struct ElementState {
  int element = 0;    // index in notation's periodic table
  BigInt atoms;       // atoms of it in this environment, per formula unit
  BigRational state;  // its oxidation state; an average where not whole
  // Where the average of a metal is not whole, how its atoms split between
  // whole states (Fe3O4: one Fe +2, two Fe +3), as the redox analysis pairs
  // them; empty otherwise.
  std::vector<std::pair<BigRational, BigInt>> split;
};

struct TermStates {
  // One entry per element and environment, in order of first appearance;
  // entries of one element at one state are merged.
  std::vector<ElementState> entries;
  // False where the rules could not decide: the states are then the first
  // assignment tried that sums to the charge, and may not be the textbook's.
  bool decided = true;
};

// The states of one term of a reading (not for electrons: empty).
TermStates OxidationStates(const notation::Reading& reading, const notation::Term& term);

// The same worked out by the rules each time, without the memo that
// OxidationStates keeps (not for electrons).
TermStates WorkOutStates(const notation::Reading& reading, const notation::Term& term);

// Atoms of one element at one whole or average state, per formula unit, in
// machine words.
struct SmallAtoms {
  int element;  // Chemical(): D and T as H
  SmallRational state;
  int64_t atoms;
};

// The states of one term as a per-thread memo keeps them, shared and never
// changed once made: the states; their JSON array as answers write it
// ([{"element":"Mn","state":"+7"}, ...]); and, where every state and count
// fits in 64 bits (small), the atoms at each state in machine words, in the
// order of the entries, an average's split taken as its whole states.
struct KnownStates {
  TermStates states;
  std::string json;
  bool small = false;
  boost::container::small_vector<SmallAtoms, 6> atoms;
};
using StatesHandle = std::shared_ptr<const KnownStates>;

// OxidationStates with the rest of KnownStates, without copying them.
StatesHandle KnownOxidationStates(const notation::Reading& reading, const notation::Term& term);

// The states of each term of an equation, as the memo keeps them.
class TermStatesList {
 public:
  size_t size() const { return m_terms.size(); }
  bool empty() const { return m_terms.empty(); }
  const TermStates& operator[](size_t i) const { return m_terms[i]->states; }
  const KnownStates& Known(size_t i) const { return *m_terms[i]; }
  void clear() { m_terms.clear(); }
  void reserve(size_t n) { m_terms.reserve(n); }
  void push_back(StatesHandle states) { m_terms.push_back(std::move(states)); }

 private:
  std::vector<StatesHandle> m_terms;
};

// A state as written in answers: "+7", "-2", "0", "+8/3", "-1/2".
std::string StateText(const BigRational& state);
// The same appended to *out.
void AppendStateText(const BigRational& state, std::string* out);
// A term's states as a JSON array: [{"element":"Mn","state":"+7"}, ...].
void AppendStatesJson(const TermStates& states, std::string* out);

}  // namespace varnex::chemistry
