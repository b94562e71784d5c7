#include "chemistry/oxidation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <boost/container/small_vector.hpp>
#include <charconv>
#include <iterator>
#include <limits>
#include <string_view>

#include "chemistry/elements.h"
#include "chemistry/formula_tree.h"
#include "chemistry/small_rational.h"
#include "notation/periodic_table.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

// Periodic-table indices of the elements the ions are made of.
constexpr int kP = 14, kS = 15, kCl = 16;

struct PatternAtom {
  int element;
  int count;
};

// A polyatomic ion or ligand: its atoms as usually written, and its charge.
struct Ion {
  PatternAtom atoms[5];
  int size;
  int charge;
  bool substring;  // also recognised unbracketed inside a longer formula
};

// Longest first, so that HSO4 is found before SO4.
constexpr Ion kIons[] = {
    {{{kC, 1}, {kH, 3}, {kC, 1}, {kO, 1}, {kO, 1}}, 5, -1, true},  // CH3COO, as written
    {{{kH, 2}, {kP, 1}, {kO, 4}}, 3, -1, true},
    {{{kH, 1}, {kP, 1}, {kO, 4}}, 3, -2, true},
    {{{kH, 1}, {kS, 1}, {kO, 4}}, 3, -1, true},
    {{{kH, 1}, {kS, 1}, {kO, 3}}, 3, -1, true},
    {{{kH, 1}, {kC, 1}, {kO, 3}}, 3, -1, true},
    {{{kH, 1}, {kC, 2}, {kO, 4}}, 3, -1, true},
    {{{kS, 1}, {kC, 1}, {kN, 1}}, 3, -1, true},
    {{{kO, 1}, {kC, 1}, {kN, 1}}, 3, -1, true},
    {{{kS, 1}, {kO, 4}}, 2, -2, true},
    {{{kS, 1}, {kO, 3}}, 2, -2, true},
    {{{kS, 2}, {kO, 3}}, 2, -2, true},
    {{{kN, 1}, {kO, 3}}, 2, -1, true},
    {{{kN, 1}, {kO, 2}}, 2, -1, true},
    {{{kN, 1}, {kH, 4}}, 2, +1, true},
    {{{kC, 1}, {kO, 3}}, 2, -2, true},
    {{{kC, 2}, {kO, 4}}, 2, -2, true},
    {{{kP, 1}, {kO, 4}}, 2, -3, true},
    {{{kC, 1}, {kN, 1}}, 2, -1, true},
    {{{kO, 1}, {kH, 1}}, 2, -1, true},
    {{{kCl, 1}, {kO, 4}}, 2, -1, true},
    {{{kCl, 1}, {kO, 3}}, 2, -1, true},
    {{{kCl, 1}, {kO, 1}}, 2, -1, true},
    {{{kN, 1}, {kH, 3}}, 2, 0, false},  // ammine
    {{{kH, 2}, {kO, 1}}, 2, 0, false},  // aqua
    {{{kC, 1}, {kO, 1}}, 2, 0, false},  // carbonyl
};

// For each element, the ions written starting with it (bit k: kIons[k]).
constexpr std::array<uint32_t, 128> kIonsStartingWith = [] {
  std::array<uint32_t, 128> masks{};
  for (size_t k = 0; k < std::size(kIons); ++k) masks[size_t(kIons[k].atoms[0].element)] |= 1u << k;
  return masks;
}();
static_assert(std::size(kIons) <= 32);

// The ions that may start at a unit, in the order of kIons.
uint32_t IonsStartingAt(const Unit& u) {
  return u.element < 0 ? 0 : kIonsStartingWith[size_t(Chemical(u.element))];
}

bool IsMetal(int e) { return !IsNonmetal(e); }

bool MatchesAt(UnitSpan units, size_t at, const Ion& ion) {
  if (at + size_t(ion.size) > units.size()) return false;
  for (int k = 0; k < ion.size; ++k) {
    const Unit& u = units[at + size_t(k)];
    if (u.element < 0 || Chemical(u.element) != ion.atoms[k].element) return false;
    // The last atom may carry the count of a whole ion written twice (rare);
    // counts must match exactly.
    if (u.count != ion.atoms[k].count) return false;
  }
  return true;
}

// A bracket group of single atoms matching an ion, in any order.
const Ion* GroupIon(const Unit& group) {
  if (group.inner.empty()) return nullptr;
  for (uint32_t bits = IonsStartingAt(group.inner[0]); bits != 0; bits &= bits - 1) {
    const Ion& ion = kIons[std::countr_zero(bits)];
    if (int(group.inner.size()) != ion.size) continue;
    if (MatchesAt(SpanOf(group.inner), 0, ion)) return &ion;
  }
  return nullptr;
}

// Whether units other than the n from `at` on hold carbon.
bool CarbonOutside(UnitSpan units, size_t at, size_t n) {
  for (size_t i = 0; i < units.size(); ++i) {
    if (i >= at && i < at + n) continue;
    const Unit& u = units[i];
    if (u.element < 0 ? CarbonOutside(SpanOf(u.inner), u.inner.size(), 0)
                      : Chemical(u.element) == kC) {
      return true;
    }
  }
  return false;
}

bool HasCarbonAndHydrogen(UnitSpan units) {
  bool c = false, h = false;
  for (const Unit& u : units) {
    if (u.element < 0) {
      c = c || HasCarbonAndHydrogen(SpanOf(u.inner));
      continue;
    }
    c = c || Chemical(u.element) == kC;
    h = h || Chemical(u.element) == kH;
  }
  return c && h;
}

// A handful of entries, kept without allocating.
template <class T, size_t N = 8>
using Few = boost::container::small_vector<T, N>;

template <class Int, class Rat>
class StateSolver {
 public:
  // The atoms of an environment, in order of first appearance.
  struct EnvAtom {
    int element;  // Chemical(): D and T as H
    Int count;
    Rat state;
    bool known = false;
    Int peroxo = 0;  // of the oxygen, atoms in peroxo groups at -1 (the rest at `state`)
  };

  struct Env {
    Few<EnvAtom, 6> atoms;
    Rat charge;  // for the main environment: filled in once the ions are known
    bool decided = true;
    void Add(int element, const Int& n) {
      for (EnvAtom& a : atoms) {
        if (a.element == element) {
          a.count += n;
          return;
        }
      }
      atoms.push_back({element, n, 0, false, 0});
    }
    EnvAtom* Find(int element) {
      for (EnvAtom& a : atoms) {
        if (a.element == element) return &a;
      }
      return nullptr;
    }
  };

  // Where each atom of the formula went: its element, count and environment.
  struct Placed {
    int element;  // as typed (D stays D)
    Int count;
    int env;
  };

  // ions: whether the polyatomic ions and ligands are environments of their own.
  explicit StateSolver(bool ions) : m_ions(ions) {
    m_envs.emplace_back();
    m_ionCounts.emplace_back(1);
  }

  void Collect(UnitSpan units, const Int& factor, bool organic) {
    // A formula that is one of the ions as a whole (SCN^-) is not searched
    // for smaller ones inside it (CN).
    bool whole = !m_ions;
    for (uint32_t bits = units.empty() ? 0 : IonsStartingAt(units[0]); bits != 0 && !whole;
         bits &= bits - 1) {
      const Ion& ion = kIons[std::countr_zero(bits)];
      whole = size_t(ion.size) == units.size() && MatchesAt(units, 0, ion);
    }
    for (size_t i = 0; i < units.size();) {
      const Unit& u = units[i];
      if (u.element < 0) {
        const Ion* ion = m_ions ? GroupIon(u) : nullptr;
        if (ion != nullptr) {
          AddIon(*ion, SpanOf(u.inner), 0, factor * u.count);
        } else {
          Collect(SpanOf(u.inner), factor * u.count, organic);
        }
        ++i;
        continue;
      }
      // An ion written without brackets, inside a longer run of atoms.
      const Ion* found = nullptr;
      for (uint32_t bits = whole ? 0 : IonsStartingAt(u); bits != 0; bits &= bits - 1) {
        const Ion& ion = kIons[std::countr_zero(bits)];
        if (!ion.substring || !MatchesAt(units, i, ion)) continue;
        if (organic) {
          // In a molecule with carbon elsewhere (CH3COOC2H5) the carbons
          // keep their average; the acetate of a salt or of the acid is an
          // ion of its own.
          const bool ammonium = ion.charge > 0;
          const bool acetate = ion.size == 5 && !CarbonOutside(units, i, size_t(ion.size));
          if (!ammonium && !acetate) continue;
        }
        found = &ion;
        break;
      }
      if (found != nullptr) {
        AddIon(*found, units, i, factor);
        i += size_t(found->size);
        continue;
      }
      m_envs[0].Add(Chemical(u.element), factor * u.count);
      m_placed.push_back({u.element, factor * u.count, 0});
      ++i;
    }
  }

  // False where the ions leave a charge with nothing to carry it ((CN)2 is
  // not two cyanide ions): then the formula is solved without them.
  bool Solve(const Rat& charge) {
    Rat rest = charge;
    for (size_t k = 1; k < m_envs.size(); ++k) rest -= m_envs[k].charge * m_ionCounts[k];
    if (m_envs[0].atoms.empty() && rest != 0) return false;
    m_envs[0].charge = rest;
    for (Env& env : m_envs) SolveEnv(&env);
    return true;
  }

  void Emit(TermStates* out) const {
    // Peroxo oxygen still to be given out, per environment (times its count).
    Few<Int, 4> peroxo;
    for (size_t k = 0; k < m_envs.size(); ++k) {
      const EnvAtom* o = FindIn(m_envs[k], kO);
      peroxo.push_back(o == nullptr ? Int(0) : Int(o->peroxo * m_ionCounts[k]));
    }
    // Entries of one element at one state merged, in order of first appearance.
    Few<Entry> entries;
    for (const Placed& p : m_placed) {
      const Env& env = m_envs[size_t(p.env)];
      const EnvAtom* a = FindIn(env, Chemical(p.element));
      Int& left = peroxo[size_t(p.env)];
      const Int atPeroxo = Chemical(p.element) == kO ? std::min(left, p.count) : Int(0);
      left -= atPeroxo;
      Add(&entries, p.element, p.count - atPeroxo, a->state);
      Add(&entries, p.element, atPeroxo, Rat(-1));
      if (!env.decided) out->decided = false;
    }
    out->entries.reserve(out->entries.size() + entries.size());
    for (const Entry& e : entries) {
      out->entries.push_back({e.element, WholeBig(e.atoms), ToBig(e.state), {}});
    }
  }

 private:
  void AddIon(const Ion& ion, UnitSpan units, size_t at, const Int& factor) {
    Env env;
    env.charge = ion.charge;
    const int index = int(m_envs.size());
    for (int k = 0; k < ion.size; ++k) {
      const Unit& u = units[at + size_t(k)];
      env.Add(Chemical(u.element), Int(u.count));
      m_placed.push_back({u.element, factor * u.count, index});
    }
    m_envs.push_back(std::move(env));
    m_ionCounts.push_back(factor);
  }

  // The order in which open non-metals take their lowest state: by
  // electronegativity, but N before Cl where there is no oxygen (NCl3 and
  // NH2Cl are hydrolysed to NH3 and HClO: textbooks give N -3, Cl +1).
  static int Rank(int element, bool oxygen) {
    constexpr int kCl = 16;
    if (element == kN && !oxygen) return Electronegativity(kCl) + 1;
    return Electronegativity(element);
  }

  static bool Plausible(const EnvAtom& a) {
    if (IsNonmetal(a.element)) {
      return a.state >= LowestState(a.element) && a.state <= HighestState(a.element);
    }
    const std::span<const int> usual = UsualStates(a.element);
    if (usual.empty()) return a.state >= 0;
    if (Denominator(a.state) == 1) {
      return std::find(usual.begin(), usual.end(), int(Numerator(a.state))) != usual.end();
    }
    const auto [lo, hi] = std::minmax_element(usual.begin(), usual.end());
    return a.state > *lo && a.state < *hi;
  }

  // States of the open atoms (indices into env->atoms), by the rules: O -2
  // where anything else is open, the most electronegative open non-metal at
  // its lowest state, metals at their commonest state, the last from the
  // charge. Returns false when that is not plausible.
  // spare: a non-metal left to take what the charge leaves, where another
  // non-metal is open (-1: none).
  static bool Assign(Env* env, Few<size_t> open, bool metalsFirst, std::span<const int> metalStates,
                     int spare = -1) {
    size_t metalIndex = 0;
    bool oxygen = false;
    for (const EnvAtom& a : env->atoms) oxygen = oxygen || a.element == kO;
    auto known = [&](size_t i, const Rat& s) {
      env->atoms[i].state = s;
      env->atoms[i].known = true;
      open.erase(std::find(open.begin(), open.end(), i));
    };
    if (metalsFirst) {
      if (metalStates.size() > 1) env->decided = false;
      for (size_t k = 0; k < open.size() && open.size() > 1;) {
        const size_t i = open[k];
        if (IsMetal(env->atoms[i].element) && metalIndex < metalStates.size()) {
          known(i, metalStates[metalIndex++]);
        } else {
          ++k;
        }
      }
    }
    while (open.size() > 1) {
      size_t pick = open.size();
      for (size_t k = 0; k < open.size(); ++k) {
        if (env->atoms[open[k]].element == kO) pick = k;
      }
      if (pick == open.size()) {
        int best = -1;
        for (size_t k = 0; k < open.size(); ++k) {
          const int e = env->atoms[open[k]].element;
          if (IsNonmetal(e) && e != spare && Rank(e, oxygen) > best) {
            best = Rank(e, oxygen);
            pick = k;
          }
        }
        spare = -1;
      }
      if (pick != open.size()) {
        known(open[pick], LowestState(env->atoms[open[pick]].element));
        continue;
      }
      // Only metals open: each at its commonest state but the last, a guess
      // the rules do not make unless the metal has one usual state (Ag +1).
      const size_t i = open.front();
      const std::span<const int> usual = UsualStates(env->atoms[i].element);
      if (usual.size() != 1) env->decided = false;
      known(i, usual.empty() ? 0 : usual.front());
    }
    Rat sum = 0;
    for (const EnvAtom& a : env->atoms) {
      if (a.known) sum += a.state * a.count;
    }
    if (open.empty()) return sum == env->charge;
    EnvAtom& last = env->atoms[open.front()];
    last.state = (env->charge - sum) / Rat(last.count);
    last.known = true;
    bool plausible = true;
    for (const EnvAtom& a : env->atoms) plausible = plausible && Plausible(a);
    return plausible;
  }

  static void SolveEnv(Env* env) {
    SolveByRules(env);
    CheckRange(env);
  }

  // A state above the element's highest: where the oxygen at -2 can take the
  // difference in peroxo groups (two O at -1 each), the element is at its
  // highest state and those O at -1 (CrO5: Cr +6 and two peroxo groups;
  // H2SO5, S2O8 2-: S +6); otherwise, or where a non-metal is below its
  // lowest state, the rules have not decided.
  static void CheckRange(Env* env) {
    Rat excess = 0;
    bool below = false;
    EnvAtom* oxygen = nullptr;
    for (EnvAtom& a : env->atoms) {
      if (a.element == kO) {
        oxygen = &a;
      } else if (a.state > HighestState(a.element)) {
        excess += (a.state - HighestState(a.element)) * Rat(a.count);
      } else if (a.state < LowestState(a.element)) {
        below = true;
      }
    }
    if (excess == 0) {
      if (below) env->decided = false;
      return;
    }
    const bool peroxo = !below && oxygen != nullptr && oxygen->state == -2 &&
                        Denominator(excess) == 1 && Numerator(excess) <= oxygen->count;
    if (!peroxo || Numerator(excess) % 2 != 0) {
      env->decided = false;
      return;
    }
    for (EnvAtom& a : env->atoms) {
      if (a.element != kO && a.state > HighestState(a.element)) a.state = HighestState(a.element);
    }
    oxygen->peroxo = Numerator(excess);
  }

  static void SolveByRules(Env* env) {
    if (env->atoms.size() == 1) {
      env->atoms[0].state = env->charge / Rat(env->atoms[0].count);
      return;
    }
    bool hydride = true;
    for (const EnvAtom& a : env->atoms) {
      const int e = a.element;
      if (e != kH && IsNonmetal(e) && e != 4 && e != 13) hydride = false;  // B, Si
    }
    Few<size_t> open;
    for (size_t i = 0; i < env->atoms.size(); ++i) {
      EnvAtom& a = env->atoms[i];
      a.known = true;
      if (a.element == kF) {
        a.state = -1;
      } else if (IsAlkali(a.element)) {
        a.state = 1;
      } else if (IsAlkalineEarth(a.element)) {
        a.state = 2;
      } else if (a.element == kH) {
        a.state = hydride ? -1 : 1;
      } else {
        a.known = false;
        open.push_back(i);
      }
    }
    bool onlyMetals = !open.empty();
    for (const EnvAtom& a : env->atoms) onlyMetals = onlyMetals && IsMetal(a.element);
    if (onlyMetals && env->charge == 0) {  // an alloy
      for (EnvAtom& a : env->atoms) a.state = 0;
      return;
    }
    if (open.empty()) {
      Rat sum = 0;
      for (const EnvAtom& a : env->atoms) sum += a.state * a.count;
      env->decided = sum == env->charge;
      return;
    }
    // Where O is all that is left open, it takes the state the charge gives
    // (peroxides, superoxides, OF2); so does any single open element.
    size_t openExceptO = 0;
    for (size_t i : open) openExceptO += env->atoms[i].element != kO;
    // With one element open besides O there is nothing to try again.
    if (openExceptO <= 1) {
      Assign(env, open, false, {});
      return;
    }
    const Env before = *env;
    if (Assign(env, open, false, {})) return;
    // Where the lowest state of the most electronegative non-metal leaves
    // another beyond its range (ClN3), the next one takes its lowest instead.
    size_t nonmetals = 0;
    for (size_t i : open)
      nonmetals += IsNonmetal(env->atoms[i].element) && env->atoms[i].element != kO;
    for (size_t i : open) {
      const int e = env->atoms[i].element;
      if (nonmetals < 2 || e == kO || !IsNonmetal(e)) continue;
      Env trial = before;
      if (Assign(&trial, open, false, {}, e)) {
        *env = trial;
        return;
      }
    }
    // Two or more open besides O: metals at their usual states.
    Few<size_t> metals;
    for (size_t i : open) {
      if (IsMetal(env->atoms[i].element) && !UsualStates(env->atoms[i].element).empty())
        metals.push_back(i);
    }
    Few<size_t> choice(metals.size(), 0);
    for (int tries = 0; tries < 64 && !metals.empty(); ++tries) {
      Few<int> states;
      for (size_t k = 0; k < metals.size(); ++k)
        states.push_back(UsualStates(env->atoms[metals[k]].element)[choice[k]]);
      Env trial = before;
      if (Assign(&trial, open, true, {states.data(), states.size()})) {
        *env = trial;
        return;
      }
      size_t k = 0;
      while (k < metals.size() &&
             ++choice[k] == UsualStates(env->atoms[metals[k]].element).size()) {
        choice[k++] = 0;
      }
      if (k == metals.size()) break;
    }
    env->decided = false;
  }

  static const EnvAtom* FindIn(const Env& env, int element) {
    for (const EnvAtom& x : env.atoms) {
      if (x.element == element) return &x;
    }
    return nullptr;
  }

  struct Entry {
    int element;
    Int atoms;
    Rat state;
  };

  static void Add(Few<Entry>* entries, int element, const Int& atoms, const Rat& state) {
    if (atoms == 0) return;
    for (Entry& e : *entries) {
      if (e.element == element && e.state == state) {
        e.atoms += atoms;
        return;
      }
    }
    entries->push_back({element, atoms, state});
  }

  bool m_ions;
  Few<Env, 4> m_envs;
  Few<Int, 4> m_ionCounts;
  Few<Placed, 12> m_placed;
};

// How a metal's non-whole average splits into two of its usual states.
void SplitAverage(ElementState* s) {
  SmallRational small;
  const bool whole =
      ToSmall(s->state, &small) ? small.denominator() == 1 : Denominator(s->state) == 1;
  if (whole || IsNonmetal(s->element)) return;
  const std::span<const int> usual = UsualStates(s->element);
  for (int a : usual) {
    for (int b : usual) {
      if (!(a < s->state && s->state < b)) continue;
      const BigRational high = (s->state - a) * BigRational(s->atoms) / (b - a);
      if (Denominator(high) != 1) continue;
      s->split = {{BigRational(a), s->atoms - Numerator(high)}, {BigRational(b), Numerator(high)}};
      return;
    }
  }
}

// One part of a formula (before or after a hydrate dot) with the numbers
// Int and Rat. The charge belongs to the first part; water and the like after
// a dot are neutral.
template <class Int, class Rat>
TermStates PartStates(const Part& part, int64_t charge) {
  const bool organic = HasCarbonAndHydrogen(SpanOf(part.units));
  StateSolver<Int, Rat> solver(true);
  solver.Collect(SpanOf(part.units), Int(part.multiplier), organic);
  if (!solver.Solve(Rat(charge))) {
    solver = StateSolver<Int, Rat>(false);
    solver.Collect(SpanOf(part.units), Int(part.multiplier), organic);
    solver.Solve(Rat(charge));
  }
  TermStates out;
  solver.Emit(&out);
  return out;
}

}  // namespace

TermStates WorkOutStates(const notation::Reading& reading, const notation::Term& term) {
  TermStates out;
  const Parts parts = FormulaParts(reading, term);
  for (size_t p = 0; p < parts.size(); ++p) {
    const int64_t charge = p == 0 ? term.charge : 0;
    // 64-bit fractions, and arbitrary precision where they do not suffice.
    SmallRational::Reset();
    TermStates part = PartStates<SmallRational, SmallRational>(parts[p], charge);
    if (SmallRational::Overflowed()) part = PartStates<BigInt, BigRational>(parts[p], charge);
    out.decided = out.decided && part.decided;
    if (p == 0) {  // its entries are already merged
      out.entries = std::move(part.entries);
      continue;
    }
    for (ElementState& s : part.entries) {
      bool merged = false;
      for (ElementState& o : out.entries) {
        if (o.element == s.element && o.state == s.state) {
          o.atoms += s.atoms;
          merged = true;
          break;
        }
      }
      if (!merged) out.entries.push_back(std::move(s));
    }
  }
  for (ElementState& s : out.entries) SplitAverage(&s);
  return out;
}

void AppendStatesJson(const TermStates& states, std::string* out) {
  // Element symbols and state texts are plain ASCII: quoted as they are.
  out->push_back('[');
  for (size_t i = 0; i < states.entries.size(); ++i) {
    const ElementState& s = states.entries[i];
    if (i > 0) out->push_back(',');
    out->append("{\"element\":\"");
    out->append(notation::ElementSymbol(s.element));
    out->append("\",\"state\":\"");
    AppendStateText(s.state, out);
    out->append("\"}");
  }
  out->push_back(']');
}

void AppendStateText(const BigRational& state, std::string* out) {
  SmallRational v;
  if (ToSmall(state, &v)) {
    if (v.numerator() == 0) {
      out->push_back('0');
      return;
    }
    char buffer[48];
    char* end = buffer;
    *end++ = v.numerator() > 0 ? '+' : '-';
    const uint64_t n = v.numerator() > 0 ? uint64_t(v.numerator()) : uint64_t(-v.numerator());
    end = std::to_chars(end, buffer + sizeof buffer, n).ptr;
    if (v.denominator() != 1) {
      *end++ = '/';
      end = std::to_chars(end, buffer + sizeof buffer, v.denominator()).ptr;
    }
    out->append(buffer, size_t(end - buffer));
    return;
  }
  // Beyond 64 bits: decimal text of each part.
  const BigInt n = Numerator(state), d = Denominator(state);
  out->push_back(n > 0 ? '+' : '-');
  AppendDecimal(n > 0 ? n : BigInt(-n), out);
  if (d != 1) {
    out->push_back('/');
    AppendDecimal(d, out);
  }
}

std::string StateText(const BigRational& state) {
  std::string out;
  AppendStateText(state, &out);
  return out;
}

}  // namespace varnex::chemistry
