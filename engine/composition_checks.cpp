// Check stages 3 and 4: an element on one side only (code 8), a zero count
// (code 9), and element ratios that no positive coefficients can match
// (code 10).
#include <cstdint>
#include <cstring>

#include "engine/char_class.h"
#include "engine/chem_equation.h"

using namespace varnex;

namespace {

bool RowHasSymbol(const AtomEntry* row, const char* symbol) {
  for (int a = 0; a < kMaxAtoms && row[a].used == 1; ++a) {
    if (SameSymbol(row[a].symbol, symbol)) return true;
  }
  return false;
}

bool RowsHaveSymbol(const AtomEntry (*rows)[kMaxAtoms], int first, int end, const char* symbol) {
  for (int t = first; t < end; ++t) {
    if (RowHasSymbol(rows[t], symbol)) return true;
  }
  return false;
}

// The ratio count_j / count_i of one term as an exact fraction; a term that
// lacks element i has the ratio +infinity (den 0).
struct Ratio {
  int64_t num;
  int64_t den;
};

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(Ratio a, Ratio b) {
  if (a.den == 0 || b.den == 0) return (a.den == 0 ? 1 : 0) - (b.den == 0 ? 1 : 0);
  const int64_t left = a.num * b.den;
  const int64_t right = b.num * a.den;
  return left < right ? -1 : left > right ? 1 : 0;
}

// The ratios of one side's terms that hold element i or j.
struct Range {
  Ratio min{0, 1};
  Ratio max{0, 1};
  bool any = false;
  bool Single() const { return Compare(min, max) == 0; }
  void Add(Ratio r) {
    if (!any || Compare(r, min) < 0) min = r;
    if (!any || Compare(r, max) > 0) max = r;
    any = true;
  }
};

Range SideRange(const int (*matrix)[kMaxElements], int first, int end, int i, int j) {
  Range range;
  for (int k = first; k < end; ++k) {
    if (matrix[k][i] > 0 || matrix[k][j] > 0) range.Add(Ratio{matrix[k][j], matrix[k][i]});
  }
  return range;
}

bool Inside(Ratio v, const Range& range) {
  return Compare(range.min, v) < 0 && Compare(v, range.max) < 0;
}

}  // namespace

int CChemEquation::CheckSides() {
  const int reactants = CountReactants(m_input);
  bool unpaired = false;
  for (int t = 0; t < m_termCount; ++t) {
    const bool isReactant = t < reactants;
    const int otherFirst = isReactant ? reactants : 0;
    const int otherEnd = isReactant ? m_termCount : reactants;
    for (int a = 0; a < kMaxAtoms && m_atoms[t][a].used == 1; ++a) {
      if (!RowsHaveSymbol(m_atoms, otherFirst, otherEnd, m_atoms[t][a].symbol)) unpaired = true;
    }
  }
  if (unpaired) return kErrOneSide;

  for (int t = 0; t < m_termCount; ++t) {
    for (int a = 0; a < kMaxAtoms && m_atoms[t][a].used == 1; ++a) {
      if (m_atoms[t][a].count == 0) return kErrZeroCount;
    }
  }
  return 0;
}

// For every pair of elements i < j, the ratio j : i of each side is a
// weighted average of its terms' ratios, strictly inside their range when the
// ratios differ. The two sides can only agree where those sets meet. Only the
// terms holding i or j take part: KClO3=KCl+O2 must pass, O2 says nothing
// about K and Cl.
int CChemEquation::CheckRatios() {
  const int reactants = CountReactants(m_input);
  for (int i = 0; i + 1 < m_elementCount; ++i) {
    for (int j = i + 1; j < m_elementCount; ++j) {
      const Range left = SideRange(m_matrix, 0, reactants, i, j);
      const Range right = SideRange(m_matrix, reactants, m_termCount, i, j);
      if (!left.any || !right.any) continue;
      bool fails;
      if (left.Single() && right.Single()) {
        fails = Compare(left.min, right.min) != 0;
      } else if (left.Single()) {
        fails = !Inside(left.min, right);
      } else if (right.Single()) {
        fails = !Inside(right.min, left);
      } else {
        fails = !(Compare(right.max, left.min) > 0 && Compare(left.max, right.min) > 0);
      }
      if (fails) return kErrUnbalanceable;
    }
  }
  return 0;
}
