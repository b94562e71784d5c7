// One line per reading, so that a table row shows how a whole equation was
// read: "Fe1^+3(aq) ; e^-1 => Fe1^+2". Per term its elements with counts in
// order of first appearance, then ^charge, (state), a mark, "x" and the typed
// coefficient, " e" for an electron; " ; " between terms, " => " at the arrow.
#pragma once

#include <string>

#include "notation/periodic_table.h"
#include "notation/reading.h"

namespace varnex::notation {

inline std::string Describe(const Reading& r) {
  if (!r.ok()) return "error " + std::to_string(r.error.code);
  std::string out;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    const Term& t = r.terms[i];
    if (i > 0) out += int(i) == r.reactants ? " => " : " ; ";
    for (uint32_t a = t.atomsBegin; a < t.atomsEnd; ++a) {
      out += ElementSymbol(r.atoms[a].element);
      out += std::to_string(r.atoms[a].count);
    }
    if (t.electron) out += "e";
    if (t.charge != 0) out += (t.charge > 0 ? "^+" : "^") + std::to_string(t.charge);
    static const char* kStates[] = {"", "(s)", "(l)", "(g)", "(aq)", "(dilute)", "(concentrated)"};
    out += kStates[int(t.state)];
    if (t.mark == Mark::kUp) out += " up";
    if (t.mark == Mark::kDown) out += " down";
    if (t.hasCoefficient) out += " x" + std::string(r.Coefficient(t));
  }
  return out;
}

}  // namespace varnex::notation
