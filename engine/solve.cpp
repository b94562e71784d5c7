// Solve: the coefficient search and the result text.
//
// The answer is the first balanced candidate of the band search (coefficients
// up to 600, linked products derived), divided by the greatest common divisor
// of its coefficients. When that search cannot meet one
// (a coefficient above 600, links that miss every balancing) or cannot
// establish it within its step budget, the answer is an exact balancing
// instead: the smallest one when they form a one-dimensional family.
//
// Everything up to a found candidate runs in machine integers on fixed-size
// tables; the exact answer, in numbers of any size, is computed only when
// the search does not give the answer.
#include "engine/char_class.h"
#include "engine/exact_balancing.h"
#include "engine/null_space.h"
#include "engine/search.h"
#include "solver/decimal.h"
#include "solver/whole_numbers.h"

using namespace varnex;

namespace {

bool HasExactBalancing(const CChemEquation& eq, int reactants, int terms, int elements) {
  BigInt exact[kMaxTerms];
  return ExactBalancing(eq, reactants, terms, elements, exact);
}

}  // namespace

void CChemEquation::Solve(int termCount, int elementCount) {
  const int reactants = CountReactants(m_input);
  char text[kMaxTerms][kCoefficientChars];

  LinkTable links;
  BuildLinks(*this, reactants, termCount, elementCount, &links);
  PivotForm form;
  SearchPivotForm(*this, links, &form);

  // Every balanced candidate is a balancing with positive coefficients; when
  // there is none, no search can succeed. With one independent balancing
  // that is a question of signs; with several, the search answers it when it
  // finds a candidate, and the exact answer otherwise.
  Coefficient line[kMaxTerms];
  const int lineState = PositiveLine(form, line);
  if (form.dimension == 0 || lineState == 0) {
    m_error = kErrUnbalanceable;
    return;
  }
  if (form.dimension == 1 && lineState < 0 &&
      !HasExactBalancing(*this, reactants, termCount, elementCount)) {
    m_error = kErrUnbalanceable;
    return;
  }

  Coefficient curvalue[kMaxTerms];
  SearchOutcome outcome;
  bool found =
      FastSearch(*this, links, form, curvalue, kSearchBudget, &outcome) == FastResult::kFound;
  if (found && form.dimension > 1) {
    // A candidate with a coefficient 0 does not show that a positive
    // balancing exists.
    bool positive = true;
    for (int t = 0; t < termCount; ++t) positive = positive && curvalue[t] > 0;
    if (!positive && !HasExactBalancing(*this, reactants, termCount, elementCount)) {
      m_error = kErrUnbalanceable;
      return;
    }
  }
  if (found) {
    // A balanced candidate is written in lowest terms: the search may meet a
    // multiple of a balancing first (8NH3+6O2=4N2+12H2O before 4NH3+...).
    Coefficient common = 0;
    for (int t = 0; t < termCount; ++t) common = GcdOf(common, curvalue[t]);
    for (int t = 0; t < termCount; ++t) {
      if (common > 1) curvalue[t] /= common;
      WriteDecimal(curvalue[t], text[t]);
    }
  } else if (lineState == 1) {
    for (int t = 0; t < termCount; ++t) WriteDecimal(line[t], text[t]);
  } else {
    BigInt exact[kMaxTerms];
    if (!ExactBalancing(*this, reactants, termCount, elementCount, exact)) {
      m_error = kErrUnbalanceable;
      return;
    }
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
