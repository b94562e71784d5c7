#include "chemistry/redox.h"

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <map>
#include <numeric>

#include "chemistry/elements.h"
#include "chemistry/half_reactions.h"
#include "chemistry/pairing.h"
#include "chemistry/small_rational.h"
#include "notation/periodic_table.h"
#include "solver/balancings.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::Reading;
using notation::Term;

// A handful of entries, kept without allocating.
template <class T>
using Few = boost::container::small_vector<T, 8>;

using pairing::AddLevel;
using pairing::Levels;
using pairing::Pair;
using pairing::Pairs;
using pairing::Share;

// Every term's atoms of each element at each state, times its coefficient.
template <class R>
using AllShares = boost::container::small_vector<Share<R>, 24>;
// One element's.
template <class R>
using ShareList = boost::container::small_vector<Share<R>, 8>;

// The shares in machine words, in order of the terms (an average metal state,
// as Fe3O4's, split into its whole states); false where some state, count or
// coefficient does not fit (a product that does not marks the overflow).
bool SmallShares(const Reading& r, const TermStatesList& states,
                 const std::vector<BigInt>& coefficients, AllShares<SmallRational>* out) {
  for (size_t t = 0; t < states.size(); ++t) {
    if (coefficients[t] == 0) continue;
    const KnownStates& known = states.Known(t);
    int64_t c = 0;
    if (!known.small || !ToInt64(coefficients[t], &c)) return false;
    const bool right = r.terms[t].right;
    for (const SmallAtoms& s : known.atoms) {
      out->push_back(
          {s.element, int(t), right, s.state, SmallRational(s.atoms) * SmallRational(c)});
    }
  }
  return true;
}

// The same in arbitrary precision.
void BigShares(const Reading& r, const TermStatesList& states,
               const std::vector<BigInt>& coefficients, AllShares<BigRational>* out) {
  for (size_t t = 0; t < states.size(); ++t) {
    if (coefficients[t] == 0) continue;
    const BigRational c(coefficients[t]);
    const bool right = r.terms[t].right;
    for (const ElementState& s : states[t].entries) {
      const int e = Chemical(s.element);
      if (s.split.empty()) {
        out->push_back({e, int(t), right, s.state, BigRational(s.atoms) * c});
      } else {
        for (const auto& [state, atoms] : s.split) {
          out->push_back({e, int(t), right, state, BigRational(atoms) * c});
        }
      }
    }
  }
}

void AddOnce(std::vector<int>* list, int v) {
  if (std::find(list->begin(), list->end(), v) == list->end()) list->push_back(v);
}

// A hydroxide (OH^-, NaOH, Ca(OH)2): metals, and O and H one to one.
bool IsHydroxide(const Reading& r, const Term& t) {
  int64_t h = 0, o = 0;
  for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) {
    const int e = Chemical(r.atoms[i].element);
    if (e == kH) {
      h = r.atoms[i].count;
    } else if (e == kO) {
      o = r.atoms[i].count;
    } else if (IsNonmetal(e)) {
      return false;
    }
  }
  return h > 0 && h == o;
}

// Whether water is a reactant holding hydrogen at `state`. Then hydrogen that
// is reduced comes from the water, as textbooks have it, not from a hydroxide
// beside it (2Al + 2NaOH + 2H2O = 2NaAlO2 + 3H2: the oxidising agent is H2O).
template <class R>
bool WaterAmong(const Reading& r, const ShareList<R>& shares, const R& state) {
  for (const Share<R>& s : shares) {
    const Term& t = r.terms[size_t(s.owner)];
    if (!t.right && s.state == state && IsSpecies(r, t, 2, 1, 0)) return true;
  }
  return false;
}

// Pairs each element's atoms across the arrow (elements in order of first
// appearance in the equation): the transfers, electrons lost and gained,
// elements, agents and products.
template <class R>
void PairAcross(const Reading& r, const AllShares<R>& all, const Few<int>& order, RedoxAnalysis* a,
                R* lost, R* gained) {
  *lost = 0;
  *gained = 0;
  // A term with hydrogen and no charge: its carbons may only regroup.
  const auto organic = [&r](int t) {
    const Term& term = r.terms[size_t(t)];
    bool hydrogen = false;
    for (uint32_t i = term.atomsBegin; i < term.atomsEnd; ++i) {
      hydrogen = hydrogen || Chemical(r.atoms[i].element) == kH;
    }
    return hydrogen && term.charge == 0;
  };
  ShareList<R> shares;
  for (int e : order) {
    // All at one state (most elements): nothing changes.
    const R* state = nullptr;
    bool oneState = true;
    for (const Share<R>& s : all) {
      if (s.element != e) continue;
      if (state == nullptr) state = &s.state;
      if (!(s.state == *state)) {
        oneState = false;
        break;
      }
    }
    if (oneState) continue;
    shares.clear();
    for (const Share<R>& s : all) {
      if (s.element == e) shares.push_back(s);
    }
    if (e == kC && pairing::OrganicRegrouping<R>(shares, organic)) continue;
    Levels<R> left, right;
    for (const Share<R>& s : shares) AddLevel(s.right ? &right : &left, s.state, s.atoms);
    const Pairs<R> pairs = pairing::PairLevels<R>(left, right);
    for (const Pair<R>& p : pairs) {
      if (p.from == p.to) continue;
      a->redox = true;
      if (a->transfers.empty()) a->transfers.reserve(4);
      a->transfers.push_back({e, ToBig(p.from), ToBig(p.to), ToBig(p.atoms)});
      const bool up = p.to > p.from;
      const R change = (p.to - p.from) * p.atoms;
      (up ? *lost : *gained) += up ? change : R(-change);
      AddOnce(up ? &a->oxidised : &a->reduced, e);
      const bool fromWater = !up && e == kH && WaterAmong(r, shares, p.from);
      for (const Share<R>& s : shares) {
        if (fromWater && !s.right && IsHydroxide(r, r.terms[size_t(s.owner)])) continue;
        if (!s.right && s.state == p.from) {
          AddOnce(up ? &a->reducingAgents : &a->oxidisingAgents, s.owner);
        } else if (s.right && s.state == p.to) {
          AddOnce(up ? &a->oxidationProducts : &a->reductionProducts, s.owner);
        }
      }
    }
  }
}

// What the pairing fills in, emptied.
void ClearPairing(RedoxAnalysis* a) {
  a->redox = false;
  a->transfers.clear();
  for (std::vector<int>* v : {&a->oxidised, &a->reduced, &a->oxidisingAgents, &a->reducingAgents,
                              &a->oxidationProducts, &a->reductionProducts}) {
    v->clear();
  }
}

}  // namespace

std::vector<StatePair> PairStates(std::map<BigRational, BigRational> left,
                                  std::map<BigRational, BigRational> right) {
  Levels<BigRational> l(left.begin(), left.end()), r(right.begin(), right.end());
  std::vector<StatePair> out;
  for (const Pair<BigRational>& p : pairing::PairLevels<BigRational>(std::move(l), std::move(r))) {
    out.push_back({p.from, p.to, p.atoms});
  }
  return out;
}

namespace {

// AnalyseTransfers but for the half-reactions, left as they were.
void Transfers(const Reading& r, const std::vector<BigInt>& coefficients, RedoxAnalysis* a) {
  ClearPairing(a);
  a->decided = true;
  a->ionic.clear();
  a->states.clear();
  a->states.reserve(r.terms.size());
  bool electronTerms = false;
  // Elements in order of first appearance in the equation.
  Few<int> order;
  for (const Term& t : r.terms) {
    a->states.push_back(KnownOxidationStates(r, t));
    const KnownStates& known = a->states.Known(a->states.size() - 1);
    a->decided = a->decided && known.states.decided;
    electronTerms = electronTerms || t.electron;
    for (const SmallAtoms& s : known.atoms) {
      if (std::find(order.begin(), order.end(), s.element) == order.end()) {
        order.push_back(s.element);
      }
    }
  }
  bool paired = false;
  {
    SmallRational::Reset();
    AllShares<SmallRational> all;
    SmallRational lost, gained;
    if (SmallShares(r, a->states, coefficients, &all)) {
      PairAcross<SmallRational>(r, all, order, a, &lost, &gained);
      paired = !SmallRational::Overflowed();
    }
    if (paired) {
      a->lost = ToBig(lost);
      a->gained = ToBig(gained);
    } else {
      ClearPairing(a);
    }
  }
  if (!paired) {  // again, in arbitrary precision
    AllShares<BigRational> all;
    BigShares(r, a->states, coefficients, &all);
    PairAcross<BigRational>(r, all, order, a, &a->lost, &a->gained);
  }
  for (std::vector<int>* v :
       {&a->oxidisingAgents, &a->reducingAgents, &a->oxidationProducts, &a->reductionProducts}) {
    std::sort(v->begin(), v->end());
  }
  if (electronTerms) {
    a->electrons = Less(a->lost, a->gained) ? a->gained : a->lost;
  } else {
    a->electrons = a->lost;
    a->decided = a->decided && Equal(a->lost, a->gained);
  }
}

}  // namespace

void AnalyseTransfers(const Reading& r, const std::vector<BigInt>& coefficients, RedoxAnalysis* a) {
  Transfers(r, coefficients, a);
  a->halves.clear();
}

void AnalyseRedox(const Reading& r, const std::vector<BigInt>& coefficients, RedoxAnalysis* a) {
  Transfers(r, coefficients, a);
  if (a->redox) {
    FindHalfReactions(r, coefficients, a);  // fills a->halves in place
  } else {
    a->halves.clear();
  }
}

RedoxAnalysis AnalyseTransfers(const Reading& r, const std::vector<BigInt>& coefficients) {
  RedoxAnalysis a;
  AnalyseTransfers(r, coefficients, &a);
  return a;
}

RedoxAnalysis AnalyseRedox(const Reading& r, const std::vector<BigInt>& coefficients) {
  RedoxAnalysis a;
  AnalyseRedox(r, coefficients, &a);
  return a;
}

std::string RebuildEquation(const Reading& r, const std::vector<BigInt>& coefficients) {
  std::string out;
  if (r.terms.empty()) return out;
  uint32_t from = r.terms.front().begin;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    const Term& t = r.terms[i];
    out.append(r.text.substr(from, t.begin - from));
    if (coefficients[i] > 1) out += Decimal(coefficients[i]);
    from = t.textBegin;
  }
  out.append(r.text.substr(from, r.terms.back().textEnd - from));
  return out;
}

namespace {

// A linear form over the terms: atoms of element e at a state at most
// `bound`, reactants counted positive and products negative. A balancing
// where it is 0 pairs no atom across the bound.
std::vector<BigInt> BoundRow(const Reading& r, const TermStatesList& states, int e,
                             const BigRational& bound) {
  std::vector<BigInt> row(r.terms.size(), 0);
  for (size_t t = 0; t < r.terms.size(); ++t) {
    for (const ElementState& s : states[t].entries) {
      if (Chemical(s.element) != e) continue;
      if (s.split.empty()) {
        if (!Less(bound, s.state)) row[t] += s.atoms;
      } else {
        for (const auto& [state, atoms] : s.split) {
          if (!Less(bound, state)) row[t] += atoms;
        }
      }
    }
    if (r.terms[t].right) row[t] = -row[t];
  }
  return row;
}

template <class Int>
Int Dot(const std::vector<Int>& a, const std::vector<Int>& b) {
  Int s = 0;
  for (size_t i = 0; i < a.size(); ++i) s += a[i] * b[i];
  return s;
}

// The null space of a few rows of whole numbers (every column of the same
// sign), through the solver's elimination.
Balancings NullOf(const std::vector<std::vector<BigInt>>& rows, int columns, bool* fits) {
  Composition c;
  c.reactants = columns;
  c.terms = columns;
  c.elements = int(rows.size());
  for (const auto& row : rows) {
    for (const BigInt& v : row) {
      if (v > INT64_MAX / 4 || v < -(INT64_MAX / 4)) *fits = false;
      c.counts.push_back(*fits ? static_cast<int64_t>(v) : 0);
    }
  }
  return NullSpaceBasis(c);
}

// The same for one row of two columns or two rows of three, directly: the
// vector orthogonal to the rows (any scale: the caller reduces it) into *l,
// false where the rows leave more than one direction.
template <class Int>
bool SmallNullOf(const std::vector<const std::vector<Int>*>& rows, bool* fits,
                 std::vector<Int>* l) {
  const Int range = INT64_MAX / 4;
  for (const auto* row : rows) {
    for (const Int& v : *row) {
      if (v > range || v < -range) *fits = false;
    }
  }
  if (rows.size() == 1) {
    const auto& a = *rows[0];
    *l = {a[1], -a[0]};
  } else {
    const auto& a = *rows[0];
    const auto& b = *rows[1];
    *l = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  }
  for (const Int& x : *l) {
    if (x != 0) return true;
  }
  return false;
}

// Of every choice of d - 1 bounds that leaves one balancing of the family
// (basis: d rows over the terms), positive, the one on which the most bounds
// are 0, in numbers of kind W (SmallWholes or BigWholes, see
// small_rational.h); false where none is, or two differ with the same score.
template <class W>
bool BestMember(const Balancings& basis, const std::vector<std::vector<BigInt>>& bounds,
                const std::vector<std::vector<BigInt>>& onBasis, std::vector<BigInt>* member) {
  using Int = typename W::Int;
  const size_t d = basis.size();
  const size_t n = member->size();
  auto whole = [](const std::vector<BigInt>& v) {
    std::vector<Int> out;
    out.reserve(v.size());
    for (const BigInt& x : v) out.push_back(W::Whole(x));
    return out;
  };
  std::vector<std::vector<Int>> rows, forms, formsOnBasis;
  for (const auto& b : basis) rows.push_back(whole(b));
  for (const auto& b : bounds) forms.push_back(whole(b));
  if (d <= 3) {
    for (const auto& b : onBasis) formsOnBasis.push_back(whole(b));
  }
  std::vector<Int> best, v, l;
  size_t bestScore = 0;
  bool tie = false;
  std::vector<size_t> pick(d - 1);
  for (size_t k = 0; k < d - 1; ++k) pick[k] = k;
  // The next choice of d-1 out of bounds.size(); false after the last.
  auto next = [&] {
    size_t k = d - 1;
    while (k > 0 && pick[k - 1] == bounds.size() - (d - 1) + (k - 1)) --k;
    if (k == 0) return false;
    ++pick[k - 1];
    for (size_t j = k; j < d - 1; ++j) pick[j] = pick[j - 1] + 1;
    return true;
  };
  std::vector<const std::vector<Int>*> chosen(d - 1);
  std::vector<std::vector<BigInt>> m(d - 1);
  do {
    // The one direction the chosen bounds leave.
    bool fits = true;
    if (d <= 3) {
      for (size_t k = 0; k < d - 1; ++k) chosen[k] = &formsOnBasis[pick[k]];
      if (!SmallNullOf(chosen, &fits, &l) || !fits) continue;
    } else {
      for (size_t k = 0; k < d - 1; ++k) m[k] = onBasis[pick[k]];
      const Balancings lambda = NullOf(m, int(d), &fits);
      if (!fits || lambda.size() != 1) continue;
      l = whole(lambda[0]);
    }
    v.assign(n, Int(0));
    for (size_t i = 0; i < d; ++i) {
      for (size_t t = 0; t < n; ++t) v[t] += l[i] * rows[i][t];
    }
    if (v[0] < 0) {
      for (Int& x : v) x = -x;
    }
    Int g = 0;
    for (const Int& x : v) g = W::Gcd(g, x);
    bool positive = g != 0;
    for (Int& x : v) {
      if (positive) x = W::Div(x, g);
      positive = positive && x > 0;
    }
    if (!positive) continue;
    size_t score = 0;
    for (const auto& row : forms) score += Dot(row, v) == 0;
    if (score > bestScore) {
      best = v;
      bestScore = score;
      tie = false;
    } else if (score == bestScore && v != best) {
      tie = true;
    }
  } while (next());
  if (best.empty() || tie) return false;
  for (size_t t = 0; t < n; ++t) (*member)[t] = W::ToBigInt(best[t]);
  return true;
}

}  // namespace

bool DeterminedBalancing(const Reading& r, std::vector<BigInt>* coefficients) {
  const size_t n = r.terms.size();
  if (n == 0 || coefficients->size() != n) return false;
  TermStatesList states;
  states.reserve(n);
  for (const Term& t : r.terms) {
    if (t.electron) return false;
    states.push_back(KnownOxidationStates(r, t));
    if (!states[states.size() - 1].decided) return false;
  }
  // The composition, for the family's basis.
  std::vector<int> rows;
  bool charged = false;
  for (const Term& t : r.terms) {
    for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) AddOnce(&rows, r.atoms[i].element);
    charged = charged || t.charge != 0;
  }
  Composition c;
  c.reactants = r.reactants;
  c.terms = int(n);
  c.elements = int(rows.size()) + (charged ? 1 : 0);
  for (int e : rows) {
    for (const Term& t : r.terms) {
      int64_t v = 0;
      for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) {
        if (r.atoms[i].element == e) v = r.atoms[i].count;
      }
      c.counts.push_back(v);
    }
  }
  if (charged) {
    for (const Term& t : r.terms) c.counts.push_back(t.charge);
  }
  const Balancings basis = NullSpaceBasis(c);
  const size_t d = basis.size();
  if (d < 2 || d > 4) return false;
  // The bounds that split an element's states, as forms on the basis.
  std::vector<std::vector<BigInt>> bounds;  // over terms
  std::vector<std::vector<BigInt>> onBasis;
  std::map<int, std::vector<BigRational>> stateSets;
  for (size_t t = 0; t < states.size(); ++t) {
    for (const ElementState& e : states[t].entries) {
      auto& set = stateSets[Chemical(e.element)];
      if (e.split.empty()) {
        set.push_back(e.state);
      } else {
        for (const auto& [state, atoms] : e.split) set.push_back(state);
      }
    }
  }
  for (auto& [e, set] : stateSets) {
    std::sort(set.begin(), set.end(),
              [](const BigRational& a, const BigRational& b) { return Less(a, b); });
    set.erase(std::unique(set.begin(), set.end(),
                          [](const BigRational& a, const BigRational& b) { return Equal(a, b); }),
              set.end());
    for (size_t k = 0; k + 1 < set.size(); ++k) {
      std::vector<BigInt> row = BoundRow(r, states, e, set[k]);
      std::vector<BigInt> projected;
      bool zero = true;
      for (const auto& b : basis) {
        projected.push_back(Dot(row, b));
        zero = zero && projected.back() == 0;
      }
      if (zero) continue;  // holds in every balancing
      bounds.push_back(std::move(row));
      onBasis.push_back(std::move(projected));
    }
  }
  if (bounds.size() + 1 < d || bounds.size() > 24) return false;
  // On machine words first; where a number outgrows them, again in numbers
  // of any size.
  SmallRational::Reset();
  std::vector<BigInt> member(n);
  const bool found = BestMember<SmallWholes>(basis, bounds, onBasis, &member);
  if (SmallRational::Overflowed()) {
    if (!BestMember<BigWholes>(basis, bounds, onBasis, &member)) return false;
  } else if (!found) {
    return false;
  }
  *coefficients = std::move(member);
  return true;
}

bool ApplyDeterminedBalancing(notation::Answer* a) {
  if (a->strict || a->code != 0 || a->dimension < 2 || !a->reading.ok()) return false;
  if (a->coefficients.size() != a->reading.terms.size()) return false;
  std::vector<BigInt> v = a->coefficients;
  if (!DeterminedBalancing(a->reading, &v) || v == a->coefficients) return false;
  if (a->smallestCoefficients.empty()) a->smallestCoefficients = a->coefficients;
  a->coefficients = v;
  a->smallest = false;
  a->redoxDetermined = true;
  a->result = RebuildEquation(a->reading, v);
  return true;
}

}  // namespace varnex::chemistry
