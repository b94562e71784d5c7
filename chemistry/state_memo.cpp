// The per-thread memo of oxidation states: each formula's states worked out
// once, kept with their JSON text and machine-word atoms, and shared with
// the analyses that use them.
#include <boost/container/small_vector.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "chemistry/elements.h"
#include "chemistry/oxidation.h"
#include "chemistry/small_rational.h"
#include "chemistry/term_key.h"

namespace varnex::chemistry {
namespace {

template <class T, size_t N = 8>
using Few = boost::container::small_vector<T, N>;

// The states of the formulas met lately, by formula, charge and counts as
// read: a line asks for the same term more than once (the analysis, the
// half-reactions, the determined balancing) and lines keep using the same
// species (H2O, O2, H^+). Bounded: emptied when full (analyses still holding
// an entry keep it alive).
class StateMemo {
 public:
  const StatesHandle* Find(const notation::Reading& r, const notation::Term& t, uint64_t hash) {
    const auto it = m_entries.find(hash);
    if (it == m_entries.end() || !Same(it->second, r, t)) return nullptr;
    return &it->second.states;
  }

  void Keep(const notation::Reading& r, const notation::Term& t, uint64_t hash,
            StatesHandle states) {
    if (m_entries.size() >= kCapacity) m_entries.clear();
    Entry& e = m_entries[hash];
    e.formula.assign(r.Formula(t));
    e.charge = t.charge;
    e.atoms.assign(r.atoms.begin() + t.atomsBegin, r.atoms.begin() + t.atomsEnd);
    e.states = std::move(states);
  }

  static uint64_t Hash(const notation::Reading& r, const notation::Term& t) {
    KeyHash h;
    h.Mix(r.Formula(t));
    h.Mix(uint64_t(t.charge));
    for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) {
      h.Mix(uint64_t(r.atoms[i].element));
      h.Mix(uint64_t(r.atoms[i].count));
    }
    return h.value();
  }

 private:
  static constexpr size_t kCapacity = 1024;

  struct Entry {
    std::string formula;
    int64_t charge = 0;
    Few<notation::ElementCount, 6> atoms;
    StatesHandle states;
  };

  static bool Same(const Entry& e, const notation::Reading& r, const notation::Term& t) {
    return e.formula == r.Formula(t) && e.charge == t.charge && SameAtoms(e.atoms, r, t);
  }

  std::unordered_map<uint64_t, Entry> m_entries;
};

// The states with their JSON text and machine-word atoms.
StatesHandle MakeKnown(TermStates states) {
  auto known = std::make_shared<KnownStates>();
  known->states = std::move(states);
  known->json.reserve(2 + 32 * known->states.entries.size());
  AppendStatesJson(known->states, &known->json);
  bool small = true;
  auto add = [&](int element, const BigRational& state, const BigInt& atoms) {
    SmallAtoms a{Chemical(element), 0, 0};
    small = small && ToSmall(state, &a.state) && ToInt64(atoms, &a.atoms);
    known->atoms.push_back(a);
  };
  for (const ElementState& s : known->states.entries) {
    if (s.split.empty()) {
      add(s.element, s.state, s.atoms);
    } else {
      for (const auto& [state, atoms] : s.split) add(s.element, state, atoms);
    }
  }
  known->small = small;
  return known;
}

}  // namespace

StatesHandle KnownOxidationStates(const notation::Reading& reading, const notation::Term& term) {
  if (term.electron) {
    // No states, shared without a count.
    static const KnownStates kNone{{}, "[]", true, {}};
    return StatesHandle(StatesHandle(), &kNone);
  }
  thread_local StateMemo memo;
  const uint64_t hash = StateMemo::Hash(reading, term);
  if (const StatesHandle* known = memo.Find(reading, term, hash)) return *known;
  StatesHandle out = MakeKnown(WorkOutStates(reading, term));
  memo.Keep(reading, term, hash, out);
  return out;
}

TermStates OxidationStates(const notation::Reading& reading, const notation::Term& term) {
  if (term.electron) return {};
  return KnownOxidationStates(reading, term)->states;
}

}  // namespace varnex::chemistry
