// Solve: the coefficient search and the result text.
#include "engine/chem_equation.h"
#include "engine/search.h"

using namespace varnex;

void CChemEquation::Solve(int termCount, int elementCount) {
  const int reactants = CountReactants(m_input);
  LinkTable links;
  BuildLinks(*this, reactants, termCount, elementCount, &links);
  Coefficient curvalue[kMaxTerms];
  OdometerSearch(*this, links, curvalue);
  WriteResult(reactants, termCount, curvalue);
}
