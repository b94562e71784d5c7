// How one element's atoms are paired across the arrow, for the redox
// analysis and the half-reactions alike: the reactants' atoms and the
// products' are each listed by state, lowest first, and taken off pair by
// pair, lowest with lowest, so that no two pairs cross and the total change
// is least (KClO3 + 6HCl: Cl +5 → 0 and -1 → 0, not +5 → -1). Carbon that
// only regroups among organic molecules is no change at all. Internal to the
// chemistry layer; R is SmallRational on the common path and BigRational
// where 64 bits do not suffice.
#pragma once

#include <boost/container/small_vector.hpp>
#include <utility>

namespace varnex::chemistry::pairing {

// Atoms of one element at one state in one term or species ("owner"),
// times its coefficient.
template <class R>
struct Share {
  int element;  // Chemical()
  int owner;
  bool right;
  R state;
  R atoms;
};

// Atoms at each state, in increasing order of state.
template <class R>
using Levels = boost::container::small_vector<std::pair<R, R>, 8>;

template <class R>
void AddLevel(Levels<R>* levels, const R& state, const R& atoms) {
  auto it = levels->begin();
  while (it != levels->end() && it->first < state) ++it;
  if (it != levels->end() && it->first == state) {
    it->second += atoms;
  } else {
    levels->insert(it, {state, atoms});
  }
}

template <class R>
const R& AtomsAt(const Levels<R>& levels, const R& state) {
  for (const auto& [s, atoms] : levels) {
    if (s == state) return atoms;
  }
  return levels.front().second;  // not reached: every share's state is a level
}

template <class R>
struct Pair {
  R from, to, atoms;
};

template <class R>
using Pairs = boost::container::small_vector<Pair<R>, 8>;

// The reactants' levels paired with the products', lowest with lowest.
template <class R>
Pairs<R> PairLevels(Levels<R> left, Levels<R> right) {
  Pairs<R> pairs;
  auto l = left.begin();
  auto r = right.begin();
  while (l != left.end() && r != right.end()) {
    const R n = l->second < r->second ? l->second : r->second;
    if (n > 0) pairs.push_back({l->first, r->first, n});
    l->second -= n;
    r->second -= n;
    if (l->second == 0) ++l;
    if (r->second == 0) ++r;
  }
  return pairs;
}

// Whether the carbon only changes molecules: every owner of the shares is
// organic (organic(owner): it holds hydrogen and no charge, its carbons given
// their average) and the carbons' states add up to the same on both sides.
// The averages then differ only because chains are cut and joined
// (CH3COOH + C2H5OH = CH3COOC2H5 + H2O: 0 and -2 against -1).
template <class R, class Shares, class Organic>
bool OrganicRegrouping(const Shares& shares, Organic organic) {
  R left = 0, right = 0;
  for (const Share<R>& s : shares) {
    if (!organic(s.owner)) return false;
    (s.right ? right : left) += s.state * s.atoms;
  }
  return left == right;
}

// What the pairs do with one share's atoms, added to up, down and same: its
// part of every pair from (a reactant's) or to (a product's) its state, in
// proportion to its atoms among all atoms at that state on its side.
template <class R>
void SplitShare(const Share<R>& s, const Pairs<R>& pairs, const Levels<R>& left,
                const Levels<R>& right, R* up, R* down, R* same) {
  const R& total = AtomsAt(s.right ? right : left, s.state);
  for (const Pair<R>& p : pairs) {
    if ((s.right ? p.to : p.from) != s.state) continue;
    // One share holding all atoms at its state takes the whole pair.
    const R part = s.atoms == total ? p.atoms : p.atoms * s.atoms / total;
    *(p.to > p.from ? up : p.to < p.from ? down : same) += part;
  }
}

}  // namespace varnex::chemistry::pairing
