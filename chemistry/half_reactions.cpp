#include "chemistry/half_reactions.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>
#include <unordered_map>

#include "chemistry/elements.h"
#include "chemistry/pairing.h"
#include "chemistry/small_rational.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::ElementCount;
using notation::Reading;
using notation::Term;

// Whether counts and a charge are H_hydrogen O_oxygen with that charge and
// nothing else.
bool IsSpecies(std::span<const ElementCount> atoms, int64_t termCharge, int hydrogen, int oxygen,
               int64_t charge) {
  if (termCharge != charge) return false;
  int64_t h = 0, o = 0, other = 0;
  for (const ElementCount& a : atoms) {
    const int e = Chemical(a.element);
    if (e == kH) {
      h += a.count;
    } else if (e == kO) {
      o += a.count;
    } else {
      ++other;
    }
  }
  return other == 0 && h == hydrogen && o == oxygen;
}

}  // namespace

bool IsSpecies(const Reading& r, const Term& t, int hydrogen, int oxygen, int64_t charge) {
  if (t.electron) return false;
  return IsSpecies(std::span(r.atoms.data() + t.atomsBegin, t.atomsEnd - t.atomsBegin), t.charge,
                   hydrogen, oxygen, charge);
}

namespace {

// A species the halves are worked on: a term of the equation or of its net
// ionic equation, with its counts and oxidation states.
struct Species {
  std::string_view formula;
  int64_t charge = 0;
  bool right = false;
  std::span<const ElementCount> atoms;
  const KnownStates* states = nullptr;

  bool Is(int hydrogen, int oxygen, int64_t c) const {
    return IsSpecies(atoms, charge, hydrogen, oxygen, c);
  }
  bool IsMedium() const { return Is(1, 0, 1) || Is(1, 1, -1) || Is(2, 1, 0); }
};

// What a half's term is: a species' formula and charge, or the medium's H2O,
// OH^- and H^+, or the electron; terms of the same label are one species.
struct Label {
  std::string_view formula;
  int64_t charge = 0;
  friend bool operator==(const Label& a, const Label& b) {
    return a.charge == b.charge && a.formula == b.formula;
  }
};
constexpr Label kWater{"H2O", 0}, kHydroxide{"OH", -1}, kHydron{"H", 1}, kElectron{"e", -1};

std::string LabelText(const Label& l) { return std::string(l.formula) + ChargeSuffix(l.charge); }

// The numbers of the plan. Small: 64-bit fractions, for ordinary equations;
// any result that does not fit is flagged and the plan is worked again in
// Big, of any size. The two give the same answers wherever Small fits.
struct Small : SmallWholes {
  using Rat = SmallRational;
  static Int Num(const Rat& v) { return v.numerator(); }
  static Int Den(const Rat& v) { return v.denominator(); }
  static BigRational ToBigRational(const Rat& v) { return ToBig(v); }
  // A species' atoms of element e at each state, times amount, as shares of owner k.
  template <class Shares>
  static void AddShares(const KnownStates& known, int k, bool right, int e, const Int& amount,
                        Shares* out) {
    if (!known.small) SmallRational::MarkOverflow();
    for (const SmallAtoms& s : known.atoms) {
      if (s.element == e) out->push_back({e, k, right, s.state, Rat(s.atoms) * amount});
    }
  }
};

struct Big : BigWholes {
  using Rat = BigRational;
  static Int Num(const Rat& v) { return Numerator(v); }
  static Int Den(const Rat& v) { return Denominator(v); }
  static BigRational ToBigRational(const Rat& v) { return v; }
  template <class Shares>
  static void AddShares(const KnownStates& known, int k, bool right, int e, const Int& amount,
                        Shares* out) {
    for (const ElementState& s : known.states.entries) {
      if (Chemical(s.element) != e) continue;
      if (s.split.empty()) {
        out->push_back({e, k, right, s.state, Rat(s.atoms) * Rat(amount)});
      } else {
        for (const auto& [state, atoms] : s.split) {
          out->push_back({e, k, right, state, Rat(atoms) * Rat(amount)});
        }
      }
    }
  }
};

// Atoms of one element in one species, by what the pairing does with them.
template <class N>
struct Change {
  int species;
  int element;
  typename N::Rat up, down, same;
};

// A group's share of the equation: species and amount (left positive).
template <class N>
struct Member {
  int species;
  typename N::Rat amount;
};

template <class N>
struct Entry {
  Label label;
  typename N::Int coefficient;
};

// One half worked in N (HalfWork's fields).
template <class N>
struct Work {
  bool oxidation = false;
  bool base = false;
  std::vector<Entry<N>> species, terms;
  typename N::Int water, hydrogen, electrons;
  typename N::Rat multiplier;
};

// The working lists of a plan in N, kept from one equation to the next so
// that an ordinary plan allocates nothing.
template <class N>
struct Workspace {
  std::vector<typename N::Int> amounts;
  std::vector<int> elements;
  std::vector<pairing::Share<typename N::Rat>> shares;
  std::vector<Change<N>> changes;
  std::vector<Member<N>> ox, red;
  std::vector<std::pair<int, typename N::Int>> delta;
  std::vector<Work<N>> halves;
};

// Each element's atoms paired across the arrow as the redox analysis pairs
// them (lowest state with lowest state, the states not crossing; carbon
// only regrouped among organic species left alone), and what each species'
// atoms of a changing element do.
template <class N>
void PairChanges(const std::vector<Species>& sp, Workspace<N>* w) {
  using Rat = typename N::Rat;
  const std::vector<typename N::Int>& amounts = w->amounts;
  std::vector<int>& elements = w->elements;
  std::vector<pairing::Share<Rat>>& shares = w->shares;
  std::vector<Change<N>>* changes = &w->changes;
  elements.clear();
  changes->clear();
  for (const Species& x : sp) {
    for (const SmallAtoms& s : x.states->atoms) {
      const int e = s.element;
      if (std::find(elements.begin(), elements.end(), e) == elements.end()) elements.push_back(e);
    }
  }
  const auto organic = [&sp](int k) {
    const Species& x = sp[size_t(k)];
    bool hydrogen = false;
    for (const ElementCount& a : x.atoms) hydrogen = hydrogen || Chemical(a.element) == kH;
    return hydrogen && x.charge == 0;
  };
  for (const int e : elements) {
    shares.clear();
    for (size_t k = 0; k < sp.size(); ++k) {
      N::AddShares(*sp[k].states, int(k), sp[k].right, e, amounts[k], &shares);
    }
    // All at one state (most elements): nothing changes.
    bool oneState = true;
    for (const auto& x : shares) oneState = oneState && x.state == shares.front().state;
    if (oneState) continue;
    if (e == kC && pairing::OrganicRegrouping<Rat>(shares, organic)) continue;
    pairing::Levels<Rat> left, right;
    for (const auto& s : shares) pairing::AddLevel(s.right ? &right : &left, s.state, s.atoms);
    const pairing::Pairs<Rat> pairs = pairing::PairLevels<Rat>(left, right);
    bool change = false;
    for (const auto& p : pairs) change = change || p.from != p.to;
    if (!change) continue;
    for (const auto& s : shares) {
      Change<N>* c = nullptr;
      for (Change<N>& x : *changes) {
        if (x.species == s.owner && x.element == e) c = &x;
      }
      if (c == nullptr) {
        changes->push_back({s.owner, e, 0, 0, 0});
        c = &changes->back();
      }
      pairing::SplitShare(s, pairs, left, right, &c->up, &c->down, &c->same);
    }
  }
}

// One half from its group: the species in smallest whole numbers, then
// water, H^+ (or OH^-) and electrons. False when an element other than H
// and O does not balance within the group, or the electrons go the wrong way.
template <class N>
bool BuildHalf(const std::vector<Species>& sp, const std::vector<Member<N>>& group, bool base,
               bool oxidation, std::vector<std::pair<int, typename N::Int>>* scratch,
               Work<N>* out) {
  using Int = typename N::Int;
  using Rat = typename N::Rat;
  Int denominators = 1;
  for (const Member<N>& m : group) denominators = N::Lcm(denominators, N::Den(m.amount));
  Int g = 0;
  for (const Member<N>& m : group) g = N::Gcd(g, N::Num(m.amount * Rat(denominators)));
  if (g == 0) return false;
  // Right minus left, per element, and the charge.
  std::vector<std::pair<int, Int>>& delta = *scratch;
  delta.clear();
  Int dq = 0;
  out->species.clear();
  for (const Member<N>& m : group) {
    const Species& x = sp[size_t(m.species)];
    const Int c = N::Div(N::Num(m.amount * Rat(denominators)), g);
    out->species.push_back({{x.formula, x.charge}, c});
    for (const ElementCount& a : x.atoms) {
      const int e = Chemical(a.element);
      auto it = delta.begin();
      while (it != delta.end() && it->first != e) ++it;
      if (it == delta.end()) it = delta.insert(it, {e, 0});
      it->second -= c * Int(a.count);
    }
    dq -= c * Int(x.charge);
  }
  Int dh = 0, dO = 0;
  for (const auto& [e, d] : delta) {
    if (e == kH) {
      dh = d;
    } else if (e == kO) {
      dO = d;
    } else if (d != 0) {
      return false;
    }
  }
  out->water = dO;
  out->hydrogen = dh - Int(2) * dO;
  out->electrons = out->hydrogen - dq;
  out->base = base;
  out->oxidation = oxidation;
  if (out->electrons == 0 || (out->electrons < 0) != oxidation) return false;
  out->terms = out->species;
  if (base) {
    out->terms.push_back({kHydroxide, -out->hydrogen});
    out->terms.push_back({kWater, out->water + out->hydrogen});
  } else {
    out->terms.push_back({kHydron, out->hydrogen});
    out->terms.push_back({kWater, out->water});
  }
  out->terms.push_back({kElectron, out->electrons});
  // A group's own H2O (or OH^-) and the medium's, as one term.
  for (size_t i = 0; i < out->terms.size(); ++i) {
    for (size_t j = i + 1; j < out->terms.size(); ++j) {
      if (!(out->terms[j].label == out->terms[i].label)) continue;
      out->terms[i].coefficient += out->terms[j].coefficient;
      out->terms[j].coefficient = 0;
    }
  }
  std::erase_if(out->terms, [](const Entry<N>& t) { return t.coefficient == 0; });
  Int common = 0;
  for (const Entry<N>& t : out->terms) common = N::Gcd(common, t.coefficient);
  for (Entry<N>& t : out->terms) t.coefficient = N::Div(t.coefficient, common);
  // The multiplier from a member the medium's terms did not merge with.
  for (size_t k = 0; k < group.size(); ++k) {
    const Label& label = out->species[k].label;
    if (label == kWater || label == kHydroxide || label == kHydron) continue;
    for (const Entry<N>& t : out->terms) {
      if (t.label == label) {
        out->multiplier = group[k].amount / Rat(t.coefficient);
        return true;
      }
    }
  }
  return false;
}

// The two halves (oxidation, reduction) of species with amounts (whole,
// positive; the side is the species') into w->halves, or false.
template <class N>
bool Plan(const std::vector<Species>& sp, std::span<const BigInt> bigAmounts, Workspace<N>* w) {
  using Rat = typename N::Rat;
  w->amounts.clear();
  for (const BigInt& v : bigAmounts) w->amounts.push_back(N::Whole(v));
  PairChanges<N>(sp, w);
  bool base = false, acid = false;
  std::vector<Member<N>>&ox = w->ox, &red = w->red;
  ox.clear();
  red.clear();
  for (size_t k = 0; k < sp.size(); ++k) {
    const Species& x = sp[k];
    base = base || x.Is(1, 1, -1);
    acid = acid || x.Is(1, 0, 1);
    // The share of the species' changing atoms that rise; the same for each
    // of its changing elements, and none of them partly unchanged.
    bool changing = false, fits = true;
    Rat share;
    for (const Change<N>& c : w->changes) {
      if (c.species != int(k) || c.up + c.down == 0) continue;
      if (c.same != 0 && c.element != kH && c.element != kO) return false;
      const Rat f = c.down == 0 ? Rat(1) : c.up == 0 ? Rat(0) : c.up / (c.up + c.down);
      fits = fits && (!changing || f == share);
      share = f;
      changing = true;
    }
    // H^+, OH^- and H2O whose atoms keep their states are the medium's.
    if (!changing && x.IsMedium()) continue;
    if (!changing || !fits) return false;  // a spectator, or a mixed species
    Rat amount = Rat(w->amounts[k]);
    if (x.right) amount = -amount;
    if (share == 1) {
      ox.push_back({int(k), amount});
    } else if (share == 0) {
      red.push_back({int(k), amount});
    } else {
      ox.push_back({int(k), amount * share});
      red.push_back({int(k), amount * (Rat(1) - share)});
    }
  }
  // H^+ beside OH^- (a skeleton that neutralises too): no one medium.
  if (ox.empty() || red.empty() || (acid && base)) return false;
  w->halves.resize(2);
  return BuildHalf<N>(sp, ox, base, true, &w->delta, &w->halves[0]) &&
         BuildHalf<N>(sp, red, base, false, &w->delta, &w->halves[1]);
}

template <class N>
HalfWork Export(const Work<N>& w) {
  HalfWork out;
  out.oxidation = w.oxidation;
  out.base = w.base;
  for (const Entry<N>& e : w.species) {
    out.species.push_back({LabelText(e.label), N::ToBigInt(e.coefficient)});
  }
  for (const Entry<N>& e : w.terms) {
    out.terms.push_back({LabelText(e.label), N::ToBigInt(e.coefficient)});
  }
  out.water = N::ToBigInt(w.water);
  out.hydrogen = N::ToBigInt(w.hydrogen);
  out.electrons = N::ToBigInt(w.electrons);
  out.multiplier = N::ToBigRational(w.multiplier);
  return out;
}

// The counts and states of an ion of the net ionic equation, read once from
// its text.
struct IonInfo {
  bool ok = false;
  std::vector<ElementCount> atoms;
  StatesHandle states;
};

const IonInfo& Ion(const IonicPart& part) {
  thread_local std::unordered_map<int, IonInfo> known;
  auto [it, added] = known.try_emplace(part.ion);
  if (added) {
    // Read as an equation of the ion with itself, as in the net equation.
    const std::string ion = std::string(part.formula) + ChargeSuffix(part.charge);
    const std::string text = ion + " = " + ion;
    Reading r;
    notation::Read(text, notation::PlusRule::kTextbook, notation::BareSignRule::kDigitIsCharge, &r);
    if (r.ok() && r.terms.size() == 2 && !r.terms[0].electron &&
        r.Formula(r.terms[0]) == part.formula && r.terms[0].charge == part.charge) {
      const Term& t = r.terms[0];
      it->second.atoms.assign(r.atoms.begin() + t.atomsBegin, r.atoms.begin() + t.atomsEnd);
      it->second.states = KnownOxidationStates(r, t);
      it->second.ok = true;
    }
  }
  return it->second;
}

// Whether a formula as typed reads back the same when written alone: ASCII
// element symbols, digits and round brackets.
bool ReadsBack(std::string_view formula) {
  if (formula.empty() || !((formula[0] >= 'A' && formula[0] <= 'Z') || formula[0] == '(')) {
    return false;
  }
  for (const char c : formula) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '(' ||
          c == ')')) {
      return false;
    }
  }
  return true;
}

// A whole number in decimal.
void AppendWhole(const SmallRational& v, std::string* out) { AppendDecimal(v.numerator(), out); }
void AppendWhole(const BigInt& v, std::string* out) { AppendDecimal(v, out); }

// A half's text, as HalfText writes its terms.
template <class N>
void AppendHalfText(const Work<N>& w, std::string* out) {
  for (int side = 0; side < 2; ++side) {
    if (side == 1) *out += " = ";
    bool first = true;
    for (const Entry<N>& t : w.terms) {
      if ((t.coefficient < 0) != (side == 1)) continue;
      if (!first) *out += " + ";
      first = false;
      if (t.coefficient != 1 && t.coefficient != -1) {
        AppendWhole(t.coefficient < 0 ? typename N::Int(-t.coefficient) : t.coefficient, out);
      }
      *out += t.label.formula;
      AppendChargeSuffix(t.label.charge, out);
    }
  }
}

template <class N>
void AddHalves(const std::vector<Work<N>>& halves, RedoxAnalysis* a, size_t* n) {
  for (const Work<N>& w : halves) {
    // The texts of an earlier analysis keep their storage.
    if (*n == a->halves.size()) a->halves.emplace_back();
    HalfReaction& h = a->halves[(*n)++];
    h.oxidation = w.oxidation;
    h.text.clear();
    AppendHalfText(w, &h.text);
    const typename N::Int& e = w.terms.back().coefficient;
    h.electrons = N::ToBigInt(e < 0 ? typename N::Int(-e) : e);
    h.multiplier = N::ToBigRational(w.multiplier);
  }
}

// The half-reactions of an equation, worked in its working lists: the net
// ionic species, the species the halves are worked on, and the plan in
// 64-bit fractions or, where those overflow, in arbitrary precision.
class Planner {
 public:
  // Fills the lists; false where the equation has no net ionic species.
  bool Run(const Reading& r, const std::vector<BigInt>& coefficients, const RedoxAnalysis& a,
           bool exact) {
    m_halves = false;
    m_big.halves.clear();
    if (!NetIonicEntries(r, coefficients, &m_entries, &m_molecular) || m_entries.empty()) {
      return false;
    }
    if (a.states.size() != r.terms.size() || !Collect(r, a)) return true;
    if (!exact) {
      SmallRational::Reset();
      m_fast = true;
      m_halves = Plan<Small>(m_species, Amounts(), &m_small);
      if (!SmallRational::Overflowed()) return true;
    }
    m_fast = false;
    m_halves = Plan<Big>(m_species, Amounts(), &m_big);
    return true;
  }

  bool molecular() const { return m_molecular; }
  const std::vector<IonicEntry>& entries() const { return m_entries; }

  template <class F>
  void WithHalves(F&& f) const {
    if (!m_halves) return;
    if (m_fast) {
      f(m_small.halves);
    } else {
      f(m_big.halves);
    }
  }

 private:
  void AddTerm(const Reading& reading, size_t t, const KnownStates* states, bool right) {
    const Term& term = reading.terms[t];
    m_species.push_back(
        {reading.Formula(term), term.charge, right,
         std::span(reading.atoms.data() + term.atomsBegin, term.atomsEnd - term.atomsBegin),
         states});
  }

  std::span<const BigInt> Amounts() const { return {m_amounts.data(), m_amountCount}; }

  // The magnitude of an amount, into the next place of the list.
  void AddAmount(const BigInt& amount) {
    if (m_amountCount == m_amounts.size()) m_amounts.emplace_back();
    BigInt& v = m_amounts[m_amountCount++];
    v = amount;
    if (v.sign() < 0) v.backend().negate();
  }

  // The species and their amounts: the equation's terms, or the net ionic
  // equation's species, reactants first, each once (a term as typed keeps
  // the states analysed, an ion is read once). False where there are none
  // to work on.
  bool Collect(const Reading& r, const RedoxAnalysis& a) {
    m_species.clear();
    m_amountCount = 0;
    if (!m_molecular) {
      for (const IonicEntry& e : m_entries) {
        const size_t t = size_t(e.term);
        AddTerm(r, t, &a.states.Known(t), r.terms[t].right);
        AddAmount(e.amount);
      }
      return true;
    }
    m_order.clear();
    bool direct = true;
    for (int side = 0; side < 2; ++side) {
      const size_t before = m_order.size();
      for (const IonicEntry& e : m_entries) {
        if ((e.amount < 0) != (side == 1)) continue;
        m_order.push_back(&e);
        direct = direct && (e.part.ion >= 0 || ReadsBack(e.part.formula));
      }
      if (m_order.size() == before) return false;  // one side cancelled away
    }
    for (const IonicEntry* e : m_order) AddAmount(e->amount);
    if (direct) {
      for (const IonicEntry* e : m_order) {
        if (e->part.ion < 0) {
          AddTerm(r, size_t(e->term), &a.states.Known(size_t(e->term)), e->amount < 0);
          continue;
        }
        const IonInfo& ion = Ion(e->part);
        if (!ion.ok) return false;
        m_species.push_back(
            {e->part.formula, e->part.charge, e->amount < 0, ion.atoms, ion.states.get()});
      }
      return true;
    }
    // Formulas beyond plain ASCII: the net ionic equation written out and
    // read again.
    m_text.clear();
    for (size_t k = 0; k < m_order.size(); ++k) {
      if (k > 0) m_text += (m_order[k]->amount < 0) != (m_order[k - 1]->amount < 0) ? " = " : " + ";
      m_text += m_order[k]->part.formula;
      AppendChargeSuffix(m_order[k]->part.charge, &m_text);
    }
    notation::Read(m_text, notation::PlusRule::kTextbook, notation::BareSignRule::kDigitIsCharge,
                   &m_net);
    if (!m_net.ok() || m_net.terms.size() != m_amountCount) return false;
    m_netStates.clear();
    for (const Term& t : m_net.terms) {
      if (t.electron) return false;
      m_netStates.push_back(KnownOxidationStates(m_net, t));
    }
    for (size_t t = 0; t < m_net.terms.size(); ++t) {
      AddTerm(m_net, t, m_netStates[t].get(), m_net.terms[t].right);
    }
    return true;
  }

  std::vector<IonicEntry> m_entries;
  bool m_molecular = false;
  std::vector<const IonicEntry*> m_order;
  std::vector<Species> m_species;
  // The first m_amountCount are the amounts; the rest keep their storage.
  std::vector<BigInt> m_amounts;
  size_t m_amountCount = 0;
  std::string m_text;  // the net reading's, where it is read again
  Reading m_net;
  std::vector<StatesHandle> m_netStates;
  bool m_halves = false, m_fast = true;
  Workspace<Small> m_small;
  Workspace<Big> m_big;
};

Planner& ThreadPlanner() {
  thread_local Planner planner;
  return planner;
}

}  // namespace

std::string HalfText(const std::vector<HalfTerm>& terms, const char* arrow) {
  std::string left, right;
  for (const HalfTerm& t : terms) {
    if (t.coefficient == 0) continue;
    std::string& side = t.coefficient > 0 ? left : right;
    const BigInt c = t.coefficient > 0 ? t.coefficient : BigInt(-t.coefficient);
    if (!side.empty()) side += " + ";
    if (c != 1) side += Decimal(c);
    side += t.text;
  }
  return left + arrow + right;
}

HalfPlan PlanHalfReactions(const Reading& r, const std::vector<BigInt>& coefficients,
                           const RedoxAnalysis& analysis, bool exact) {
  HalfPlan plan;
  Planner& planner = ThreadPlanner();
  if (!planner.Run(r, coefficients, analysis, exact)) return plan;
  plan.molecular = planner.molecular();
  for (const IonicEntry& e : planner.entries()) {
    plan.ionic.push_back({std::string(e.part.formula) + ChargeSuffix(e.part.charge), e.amount});
  }
  planner.WithHalves([&](const auto& halves) {
    for (const auto& w : halves) plan.halves.push_back(Export(w));
  });
  return plan;
}

void FindHalfReactions(const Reading& r, const std::vector<BigInt>& coefficients,
                       RedoxAnalysis* a) {
  size_t n = 0;
  Planner& planner = ThreadPlanner();
  if (planner.Run(r, coefficients, *a, false)) {
    planner.WithHalves([&](const auto& halves) { AddHalves(halves, a, &n); });
  }
  a->halves.resize(n);
  if (!a->halves.empty() && planner.molecular()) {
    a->ionic.clear();
    AppendIonicText(planner.entries(), &a->ionic);
  }
}

}  // namespace varnex::chemistry
