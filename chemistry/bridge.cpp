#include "chemistry/bridge.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "chemistry/oxidation.h"
#include "chemistry/redox.h"
#include "notation/periodic_table.h"

namespace varnex::chemistry {
namespace {

// The first term on the given side, taking part in the equation, that holds
// element at state (whole or as part of an average's split).
int TermAt(const notation::Answer& answer, const RedoxAnalysis& a, bool right, int element,
           const BigRational& state) {
  const notation::Reading& r = answer.reading;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    if (r.terms[i].right != right || answer.coefficients[i] == 0 || i >= a.states.size()) continue;
    for (const ElementState& e : a.states[i].entries) {
      if (e.element != element) continue;
      if (e.state == state) return int(i);
      for (const auto& part : e.split) {
        if (part.first == state) return int(i);
      }
    }
  }
  return -1;
}

std::string Text(const BigRational& v) {
  const std::string s = StateText(v);
  return s[0] == '+' ? s.substr(1) : s;
}

}  // namespace

std::string BridgeJson(const notation::Answer& answer) {
  nlohmann::ordered_json j = nlohmann::ordered_json::array();
  const notation::Reading& r = answer.reading;
  if (answer.code != 0 || !r.ok() || answer.coefficients.size() != r.terms.size()) {
    return j.dump();
  }
  const RedoxAnalysis a = AnalyseTransfers(r, answer.coefficients);
  if (!a.redox) return j.dump();
  // Oxidations first: the brackets above the equation, then those below.
  std::vector<Transfer> transfers = a.transfers;
  std::stable_partition(transfers.begin(), transfers.end(),
                        [](const Transfer& t) { return t.to > t.from; });
  for (const Transfer& t : transfers) {
    const int from = TermAt(answer, a, false, t.element, t.from);
    const int to = TermAt(answer, a, true, t.element, t.to);
    if (from < 0 || to < 0) return nlohmann::ordered_json::array().dump();
    const BigRational change =
        t.to > t.from ? BigRational(t.to - t.from) : BigRational(t.from - t.to);
    nlohmann::ordered_json b;
    b["element"] = std::string(notation::ElementSymbol(t.element));
    b["from_term"] = from;
    b["to_term"] = to;
    b["from"] = StateText(t.from);
    b["to"] = StateText(t.to);
    b["atoms"] = Text(t.atoms);
    b["electrons_each"] = Text(change);
    b["oxidation"] = t.to > t.from;
    j.push_back(std::move(b));
  }
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace varnex::chemistry
