#include "chemistry/half_reactions.h"

#include <map>
#include <memory>

#include "chemistry/elements.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::Reading;
using notation::Term;

}  // namespace

bool IsSpecies(const Reading& r, const Term& t, int hydrogen, int oxygen, int64_t charge) {
  if (t.electron || t.charge != charge) return false;
  int64_t h = 0, o = 0, other = 0;
  for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) {
    const int e = Chemical(r.atoms[i].element);
    if (e == kH) {
      h += r.atoms[i].count;
    } else if (e == kO) {
      o += r.atoms[i].count;
    } else {
      ++other;
    }
  }
  return other == 0 && h == hydrogen && o == oxygen;
}

namespace {

bool IsMedium(const Reading& r, const Term& t) {
  return IsSpecies(r, t, 1, 0, 1) || IsSpecies(r, t, 1, 1, -1) || IsSpecies(r, t, 2, 1, 0);
}

// A group's share of the equation: term index and amount (left positive).
struct Member {
  int term;
  BigRational amount;
};

// One half from its group: the species in smallest whole numbers, then
// water, H^+ (or OH^-) and electrons. False when an element other than H
// and O does not balance within the group, or the electrons go the wrong way.
bool BuildHalf(const Reading& r, const std::vector<Member>& group, bool base, bool oxidation,
               HalfWork* out) {
  BigInt denominators = 1;
  for (const Member& m : group) {
    denominators = boost::multiprecision::lcm(denominators, Denominator(m.amount));
  }
  BigInt g = 0;
  for (const Member& m : group) g = gcd(g, Numerator(m.amount * denominators));
  if (g == 0) return false;
  std::map<int, BigInt> delta;  // right minus left, per element; -2 for the charge
  out->species.clear();
  for (const Member& m : group) {
    const Term& term = r.terms[size_t(m.term)];
    const BigInt c = Numerator(m.amount * denominators) / g;
    out->species.push_back({std::string(r.Formula(term)) + ChargeSuffix(term.charge), c});
    for (uint32_t i = term.atomsBegin; i < term.atomsEnd; ++i) {
      delta[Chemical(r.atoms[i].element)] -= c * r.atoms[i].count;
    }
    delta[-2] -= c * term.charge;
  }
  for (const auto& [e, d] : delta) {
    if (e != kH && e != kO && e != -2 && d != 0) return false;
  }
  const BigInt dh = delta[kH], dO = delta[kO], dq = delta[-2];
  out->water = dO;
  out->hydrogen = dh - 2 * dO;
  out->electrons = out->hydrogen - dq;
  out->base = base;
  out->oxidation = oxidation;
  if (out->electrons == 0 || (out->electrons < 0) != oxidation) return false;
  out->terms = out->species;
  if (base) {
    out->terms.push_back({"OH^-", -out->hydrogen});
    out->terms.push_back({"H2O", out->water + out->hydrogen});
  } else {
    out->terms.push_back({"H^+", out->hydrogen});
    out->terms.push_back({"H2O", out->water});
  }
  out->terms.push_back({"e^-", out->electrons});
  // A group's own H2O (or OH^-) and the medium's, as one term.
  for (size_t i = 0; i < out->terms.size(); ++i) {
    for (size_t j = i + 1; j < out->terms.size(); ++j) {
      if (out->terms[j].text != out->terms[i].text) continue;
      out->terms[i].coefficient += out->terms[j].coefficient;
      out->terms[j].coefficient = 0;
    }
  }
  std::erase_if(out->terms, [](const HalfTerm& t) { return t.coefficient == 0; });
  BigInt common = 0;
  for (const HalfTerm& t : out->terms) common = gcd(common, t.coefficient);
  for (HalfTerm& t : out->terms) t.coefficient /= common;
  // The multiplier from a member the medium's terms did not merge with.
  for (size_t k = 0; k < group.size(); ++k) {
    const std::string& text = out->species[k].text;
    if (text == "H2O" || text == "OH^-" || text == "H^+") continue;
    for (const HalfTerm& t : out->terms) {
      if (t.text == text) {
        out->multiplier = group[k].amount / BigRational(t.coefficient);
        return true;
      }
    }
  }
  return false;
}

bool Plan(const Reading& r, const std::vector<BigInt>& coefficients, const RedoxAnalysis& a,
          HalfPlan* plan) {
  bool base = false, acid = false;
  std::vector<Member> ox, red;
  for (size_t t = 0; t < r.terms.size(); ++t) {
    const Term& term = r.terms[t];
    if (coefficients[t] == 0) continue;
    if (term.electron) return false;
    base = base || IsSpecies(r, term, 1, 1, -1);
    acid = acid || IsSpecies(r, term, 1, 0, 1);
    // The share of the term's changing atoms that rise; the same for each
    // of its changing elements, and none of them partly unchanged.
    bool changing = false, fits = true;
    BigRational share;
    for (const AtomChange& c : a.changes) {
      if (c.term != int(t) || c.up + c.down == 0) continue;
      if (c.same != 0 && c.element != kH && c.element != kO) return false;
      const BigRational f = c.up / (c.up + c.down);
      fits = fits && (!changing || f == share);
      share = f;
      changing = true;
    }
    // H^+, OH^- and H2O whose atoms keep their states are the medium's.
    if (!changing && IsMedium(r, term)) continue;
    if (!changing || !fits) return false;  // a spectator, or a mixed species
    const BigRational amount = term.right ? BigRational(-coefficients[t]) : coefficients[t];
    if (share != 0) ox.push_back({int(t), amount * share});
    if (share != 1) red.push_back({int(t), amount * (1 - share)});
  }
  // H^+ beside OH^- (a skeleton that neutralises too): no one medium.
  if (ox.empty() || red.empty() || (acid && base)) return false;
  HalfWork o, d;
  if (!BuildHalf(r, ox, base, true, &o) || !BuildHalf(r, red, base, false, &d)) return false;
  plan->halves = {std::move(o), std::move(d)};
  return true;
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
                           const RedoxAnalysis& analysis) {
  HalfPlan plan;
  IonicForm form = NetIonic(r, coefficients);
  if (form.species.empty()) return plan;
  plan.ionic = std::move(form.species);
  plan.molecular = form.changed;
  if (!plan.molecular) {
    if (!Plan(r, coefficients, analysis, &plan)) plan.halves.clear();
    return plan;
  }
  // The net ionic equation read again, each species once, its amount apart.
  std::string text;
  std::vector<BigInt> amounts;
  for (int side = 0; side < 2; ++side) {
    bool first = true;
    for (const IonicSpecies& s : plan.ionic) {
      if ((s.amount < 0) != (side == 1)) continue;
      text += first ? (side == 1 ? " = " : "") : " + ";
      text += s.text;
      amounts.push_back(s.amount < 0 ? BigInt(-s.amount) : s.amount);
      first = false;
    }
    if (first) return plan;  // one side cancelled away
  }
  Reading net;
  notation::Read(text, notation::PlusRule::kTextbook, notation::BareSignRule::kDigitIsCharge, &net);
  if (!net.ok() || net.terms.size() != amounts.size()) return plan;
  const RedoxAnalysis netAnalysis = AnalyseTransfers(net, amounts);
  if (!netAnalysis.redox || !Plan(net, amounts, netAnalysis, &plan)) plan.halves.clear();
  return plan;
}

void FindHalfReactions(const Reading& r, const std::vector<BigInt>& coefficients,
                       RedoxAnalysis* a) {
  const HalfPlan plan = PlanHalfReactions(r, coefficients, *a);
  a->halves.clear();
  for (const HalfWork& w : plan.halves) {
    HalfReaction h;
    h.oxidation = w.oxidation;
    h.text = HalfText(w.terms);
    h.electrons = abs(w.terms.back().coefficient);
    h.multiplier = w.multiplier;
    a->halves.push_back(std::move(h));
  }
  if (!a->halves.empty() && plan.molecular) a->ionic = IonicText(plan.ionic);
}

}  // namespace varnex::chemistry
