// Solve: the coefficient search and the result text.
//
// The answer is the first balanced candidate of the band search (coefficients
// up to 600, linked products derived). When that search cannot meet one
// (a coefficient above 600, links that miss every balancing) or cannot
// establish it within its step budget, the answer is an exact balancing
// instead: the smallest one when they form a one-dimensional family.
#include "engine/char_class.h"
#include "engine/null_space.h"
#include "engine/search.h"

using namespace varnex;

void CChemEquation::Solve(int termCount, int elementCount) {
  const int reactants = CountReactants(m_input);
  char text[kMaxTerms][kCoefficientChars];

  // Every balanced candidate is a balancing with positive coefficients; when
  // there is none, no search can succeed.
  const QMatrix nullSpace = NullSpace(*this, reactants, termCount, elementCount);
  BigInt exact[kMaxTerms];
  if (!ExactBalancing(nullSpace, exact)) {
    m_error = kErrUnbalanceable;
    return;
  }

  LinkTable links;
  BuildLinks(*this, reactants, termCount, elementCount, &links);
  Coefficient curvalue[kMaxTerms];
  SearchOutcome outcome;
  if (FastSearch(*this, links, nullSpace, curvalue, kSearchBudget, &outcome) ==
      FastResult::kFound) {
    for (int t = 0; t < termCount; ++t) WriteDecimal(curvalue[t], text[t]);
  } else {
    for (int t = 0; t < termCount; ++t) {
      // One byte of the text stays free for a sign.
      if (!WriteDecimal(exact[t], text[t], size_t(kCoefficientChars) - 1)) {
        m_error = kErrNumberTooLarge;
        return;
      }
    }
  }
  if (!WriteResult(reactants, termCount, text)) m_error = kErrNumberTooLarge;
}
