// The oxidation-number method (化合价升降法): mark the changing states,
// count the electrons lost and gained per formula unit, take the least
// common multiple, which fixes two coefficients, and balance the rest by
// inspection.
#include <boost/multiprecision/cpp_int.hpp>
#include <map>

#include "chemistry/elements.h"
#include "chemistry/redox.h"
#include "chemistry/steps.h"
#include "chemistry/steps_text.h"
#include "notation/periodic_table.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::Language;
using notation::Reading;

// The atoms of one element at one state on one side, with what the pairing
// does with them and the terms that hold them.
struct Level {
  int element = 0;
  bool right = false;
  BigRational state;
  // atoms counts the level's atoms in the answer; same counts those paired with the same state on
  // the other side; electrons sums |to − from| times atoms over the level's changing pairs.
  BigRational atoms, same, electrons;           // in the answer; electrons of the changes
  std::vector<StatePair> pairs;                 // the changes through this level
  std::vector<std::pair<int, BigInt>> holders;  // term, atoms per formula unit
};

// Builds the levels in two passes: first each term's element states, with a split entry giving one
// level per state it lists, then each element's left and right state totals paired by PairStates.
std::vector<Level> Levels(const Reading& r, const std::vector<BigInt>& c,
                          const TermStatesList& states) {
  std::vector<Level> levels;
  // find returns the matching level, creating an empty one when none exists yet.
  auto find = [&](int e, bool right, const BigRational& s) -> Level& {
    for (Level& l : levels) {
      if (l.element == e && l.right == right && l.state == s) return l;
    }
    levels.push_back({e, right, s, 0, 0, 0, {}, {}});
    return levels.back();
  };
  for (size_t t = 0; t < r.terms.size(); ++t) {
    if (c[t] == 0) continue;
    for (const ElementState& s : states[t].entries) {
      std::vector<std::pair<BigRational, BigInt>> parts = s.split;
      if (parts.empty()) parts.push_back({s.state, s.atoms});
      for (const auto& [state, atoms] : parts) {
        Level& l = find(Chemical(s.element), r.terms[t].right, state);
        // With 2 KMnO4, the Mn level on the left gains 2 atoms and the holder (term, 1).
        l.atoms += BigRational(atoms * c[t]);
        l.holders.push_back({int(t), atoms});
      }
    }
  }
  std::map<int, std::pair<std::map<BigRational, BigRational>, std::map<BigRational, BigRational>>>
      sides;
  for (const Level& l : levels)
    (l.right ? sides[l.element].second : sides[l.element].first)[l.state] += l.atoms;
  for (const auto& [e, lr] : sides) {
    for (const StatePair& p : PairStates(lr.first, lr.second)) {
      // Each pair is credited to both ends, its from level on the left and its to level on the
      // right, so a change shows up in the electrons of each.
      for (Level* l : {&find(e, false, p.from), &find(e, true, p.to)}) {
        if (p.from == p.to) {
          l->same += p.atoms;
        } else {
          l->pairs.push_back(p);
          l->electrons += abs(p.to - p.from) * p.atoms;
        }
      }
    }
  }
  return levels;
}

// A rising state is an oxidation: the atoms lose electrons.
bool Rises(const StatePair& p) { return p.to > p.from; }

// Whether a level has changes of the direction, and only those.
bool Has(const Level& l, bool up) {
  for (const StatePair& p : l.pairs) {
    if (Rises(p) == up) return true;
  }
  return false;
}
// Only is also true for a level with no pairs at all, so callers test Has first.
bool Only(const Level& l, bool up) {
  for (const StatePair& p : l.pairs) {
    if (Rises(p) != up) return false;
  }
  return true;
}

// What the electron count fixes on one side of the change: a whole formula
// unit (term >= 0) whose atoms carry every change of that direction, or,
// failing one, the atoms of one element making one change (from -> to).
struct Unit {
  int term = -1;
  bool up = false;
  int element = 0;
  BigRational from, to;
  BigInt perUnit;     // electrons per formula unit or atom
  BigRational count;  // units or atoms in the answer
};

bool FindUnit(const Reading& r, const std::vector<BigInt>& c, const std::vector<Level>& levels,
              bool up, const BigRational& total, Unit* unit) {
  // First looks for one term, reactants before products, whose atoms carry every change of the
  // direction, so that its electrons equal total and divide evenly by its coefficient. In 4FeS2 +
  // 11O2 → 2Fe2O3 + 8SO2, FeS2's levels lose 44 electrons, and 44/4 gives 11 per FeS2.
  unit->up = up;
  for (int pass = 0; pass < 2; ++pass) {  // reactants first, then products
    for (size_t t = 0; t < r.terms.size(); ++t) {
      if (c[t] == 0 || r.terms[t].right != (pass == 1)) continue;
      BigRational electrons = 0;
      bool clean = true, any = false;
      for (const Level& l : levels) {
        bool holds = false;
        for (const auto& h : l.holders) holds = holds || h.first == int(t);
        if (!holds || !Has(l, up)) continue;
        any = true;
        // Every atom of the level makes the same change, so that each formula
        // unit gains or loses the same (not so for 2KMnO4 -> K2MnO4 + MnO2).
        clean = clean && Only(l, up) && l.pairs.size() == 1 && l.same == 0 && l.holders.size() == 1;
        electrons += l.electrons;
      }
      if (!any || !clean || electrons != total) continue;
      const BigRational per = electrons / BigRational(c[t]);
      // A count that does not divide evenly, such as 3 electrons over 2 formula units, rules the
      // term out.
      if (Denominator(per) != 1) continue;
      unit->term = int(t);
      unit->perUnit = Numerator(per);
      unit->count = BigRational(c[t]);
      return true;
    }
  }
  // The atoms of one change.
  bool found = false;
  unit->count = 0;
  for (const Level& l : levels) {
    if (l.right) continue;
    for (const StatePair& p : l.pairs) {
      if (Rises(p) != up) continue;
      if (found && (l.element != unit->element || p.from != unit->from || p.to != unit->to)) {
        return false;
      }
      found = true;
      unit->element = l.element;
      unit->from = p.from;
      unit->to = p.to;
      unit->count += p.atoms;
    }
  }
  const BigRational per = abs(unit->to - unit->from);
  if (!found || Denominator(per) != 1) return false;
  unit->perUnit = Numerator(per);
  return true;
}

std::string Term(const Reading& r, int t) { return notation::DisplayTerm(r, r.terms[size_t(t)]); }

// A state with a true minus sign: "+7", "−2".
std::string Signed(const BigRational& state) {
  std::string s = StateText(state);
  if (!s.empty() && s[0] == '-') s.replace(0, 1, "\u2212");
  return s;
}

std::string Change(const BigRational& from, const BigRational& to) {
  return Signed(from) + " → " + Signed(to);
}

// "Fe +2 → +3、S −1 → +4" and "1 + 5×2" for a unit's changes.
void Describe(const Unit& u, const std::vector<Level>& levels, Language language,
              std::string* changes, std::string* sum) {
  // For a term unit, each level the term holds with a change of the direction adds its changes
  // and, for a single change, a summand of the state difference times atoms per unit, as 5×2 for
  // the two S of FeS2.
  std::vector<std::string> parts, terms;
  if (u.term < 0) {
    parts.push_back(std::string(notation::ElementSymbol(u.element)) + " " + Change(u.from, u.to));
  } else {
    for (const Level& l : levels) {
      for (const auto& h : l.holders) {
        if (h.first != u.term || !Has(l, u.up)) continue;
        for (const StatePair& p : l.pairs) {
          parts.push_back(std::string(notation::ElementSymbol(l.element)) + " " +
                          Change(p.from, p.to));
        }
        if (l.pairs.size() == 1) {
          const BigRational d = abs(l.pairs[0].to - l.pairs[0].from);
          terms.push_back(RationalText(d) + (h.second != 1 ? "×" + Decimal(h.second) : ""));
        }
      }
    }
  }
  *changes = Join(parts, language, "、");
  sum->clear();
  // The sum is shown only when it says more than the total: two or more summands, or one with a
  // multiplier; a lone 1 is left out.
  if (terms.size() > 1 || (terms.size() == 1 && terms[0].find("×") != std::string::npos)) {
    for (const std::string& t : terms) *sum += (sum->empty() ? "" : " + ") + t;
  }
}

std::string UnitLine(const Reading& r, const Unit& u, const std::vector<Level>& levels, bool up,
                     Language language) {
  const bool en = language == Language::kEnglish;
  std::string changes, sum;
  Describe(u, levels, language, &changes, &sum);
  const std::string e = Decimal(u.perUnit) + "e⁻";
  // With the sum "1 + 5×2", the total reads "1 + 5×2 = 11e⁻".
  const std::string total = sum.empty() ? e : sum + " = " + e;
  // An atom unit speaks of each atom rather than a formula unit, and Describe gives it no sum.
  if (u.term < 0) {
    const std::string symbol(notation::ElementSymbol(u.element));
    return en ? std::string(up ? "Up: " : "Down: ") + changes + ", each " + symbol + " atom " +
                    (up ? "loses " : "gains ") + e
              : std::string(up ? "化合价升高：" : "化合价降低：") + changes + "，每个 " + symbol +
                    " 原子" + (up ? "失去 " : "得到 ") + e;
  }
  return en ? std::string(up ? "Up: " : "Down: ") + changes + " in " + Term(r, u.term) + ", each " +
                  Term(r, u.term) + (up ? " loses " : " gains ") + total
            : std::string(up ? "化合价升高：" : "化合价降低：") + Term(r, u.term) + " 中 " +
                  changes + "，每个 " + Term(r, u.term) + (up ? " 失去 " : " 得到 ") + total;
}

std::string Takes(const Reading& r, const Unit& u, const BigRational& n, Language language) {
  if (u.term >= 0) {
    return language == Language::kEnglish ? Term(r, u.term) + " takes " + RationalText(n)
                                          : Term(r, u.term) + " 配 " + RationalText(n);
  }
  const std::string symbol(notation::ElementSymbol(u.element));
  const bool up = u.up;
  return language == Language::kEnglish
             ? RationalText(n) + " " + symbol + " atoms " + (up ? "oxidised" : "reduced")
             : std::string(up ? "被氧化的 " : "被还原的 ") + symbol + " 原子 " + RationalText(n) +
                   " 个";
}

// True only when both units are whole terms on the products side, which the least-common-multiple
// line then notes.
bool FromProducts(const Reading& r, const Unit& u) {
  return u.term >= 0 && r.terms[size_t(u.term)].right;
}

}  // namespace

StepBlock OxidationNumberSteps(const notation::Answer& answer, Language language,
                               std::string* why) {
  StepBlock block;
  const Reading& r = answer.reading;
  const std::vector<BigInt>& c = answer.coefficients;
  const bool en = language == Language::kEnglish;
  // fail records the reason in the chosen language and returns an emptied block; an answer that
  // failed or does not match its reading returns empty with *why untouched.
  auto fail = [&](const char* zh, const char* english) {
    *why = en ? std::string("The oxidation-number method does not apply: ") + english
              : std::string("化合价升降法不适用：") + zh;
    block.lines.clear();
    block.coefficients.clear();
    return block;
  };
  if (answer.code != 0 || !r.ok() || c.size() != r.terms.size()) return block;
  for (const notation::Term& t : r.terms) {
    if (t.electron) {
      return fail("方程式中写有电子（半反应）。", "the equation has electrons written in.");
    }
  }
  const RedoxAnalysis a = AnalyseTransfers(r, c);
  if (!a.redox) {
    return fail("没有元素的化合价发生变化，不是氧化还原反应。",
                "no element changes its oxidation state (not a redox reaction).");
  }
  if (!a.decided) {
    return fail("有的化合价不能由规则确定。",
                "some oxidation states are not decided by the rules.");
  }
  // With more than one independent balancing, the working goes on only when the redox flag says so
  // or DeterminedBalancing reproduces exactly the answer's coefficients.
  std::vector<BigInt> determined = c;
  if (answer.dimension > 1 && !answer.redoxDetermined &&
      !(DeterminedBalancing(r, &determined) && determined == c)) {
    return fail("这个方程式有不止一组独立的配平，电子得失定不出唯一的系数。",
                "the equation has several independent balancings, so the electron count does "
                "not fix its coefficients.");
  }
  const char* spreadZh = "失去或得到的电子分散在几种物质中，由电子得失定不出系数。";
  const char* spreadEn =
      "the electrons lost or gained are spread over several substances, so their count does "
      "not fix the coefficients.";
  const std::vector<Level> levels = Levels(r, c, a.states);
  Unit up, down;
  // Both directions need a unit; either failing means the electrons are spread so that their count
  // fixes no coefficient.
  if (!FindUnit(r, c, levels, true, a.lost, &up) ||
      !FindUnit(r, c, levels, false, a.gained, &down)) {
    return fail(spreadZh, spreadEn);
  }
  std::vector<std::string>& lines = block.lines;
  // 1. The changing elements with their states.
  {
    std::vector<std::string> marks;
    for (const Transfer& t : a.transfers) {
      std::vector<std::string> from, to;
      for (const Level& l : levels) {
        // For each transfer, the terms holding its from state on the left and its to state on the
        // right are listed as the substances the change runs between.
        if (l.element != t.element || l.state != (l.right ? t.to : t.from)) continue;
        for (const auto& h : l.holders) (l.right ? to : from).push_back(Term(r, h.first));
      }
      marks.push_back(std::string(notation::ElementSymbol(t.element)) + " " + Change(t.from, t.to) +
                      (en ? " (" : "（") + Join(from, language, "、") + " → " +
                      Join(to, language, "、") + (en ? ")" : "）"));
    }
    lines.push_back(
        (en ? "Mark the elements whose oxidation state changes: " : "标出化合价变化的元素：") +
        Join(marks, language, "；"));
  }
  // 2. Electrons per formula unit, and 3. the least common multiple.
  lines.push_back(UnitLine(r, up, levels, true, language));
  lines.push_back(UnitLine(r, down, levels, false, language));
  // Worked: FeS2 loses 11 and O2 gains 4 per formula unit; lcm 44 gives 4 FeS2 and 11 O2. scale is
  // upUnits over the answer's count, 4/4 = 1 here; the check at the end requires every working
  // number to be scale times the answer's.
  const BigInt lcm = boost::multiprecision::lcm(up.perUnit, down.perUnit);
  const BigRational upUnits(lcm / up.perUnit), downUnits(lcm / down.perUnit);
  const BigRational scale = upUnits / up.count;  // the working's numbers over the answer's
  lines.push_back((en ? "The least common multiple of " + Decimal(up.perUnit) + " and " +
                            Decimal(down.perUnit) + " is " + Decimal(lcm) +
                            " (electrons transferred): "
                      : "得失电子的最小公倍数是 " + Decimal(lcm) + "（转移的电子数）：") +
                  Takes(r, up, upUnits, language) +
                  (up.term >= 0 && up.term == down.term
                       ? std::string()
                       : (en ? ", " : "，") + Takes(r, down, downUnits, language)) +
                  (FromProducts(r, up) && FromProducts(r, down)
                       ? Pick(language, "（从生成物一边配起）", " (starting from the products)")
                       : ""));
  // 4. The rest by inspection.
  const CountTable table = BuildTable(r);
  std::vector<bool> known(c.size(), false);
  std::vector<BigRational> value(c.size());
  // The working's own numbers: the two the electron count fixes, then each
  // from its balance; the answer only where the rest is solved together.
  if (up.term >= 0) value[size_t(up.term)] = upUnits;
  if (down.term >= 0) value[size_t(down.term)] = downUnits;
  for (const Unit* u : {&up, &down}) {
    if (u->term >= 0) known[size_t(u->term)] = true;
  }
  lines.push_back(en ? "The rest by balancing atoms (inspection):" : "用观察法配平其余物质：");
  const size_t inspection = lines.size();
  // rank orders the rows: elements other than O and H first, then H, then O, then the charge.
  auto rank = [&](size_t row) {
    const int e = table.rows[row];
    return e == notation::kChargeRow ? 3 : Chemical(e) == kO ? 2 : Chemical(e) == kH ? 1 : 0;
  };
  // Each round solves the first row, in rank order, with exactly one unknown term holding that
  // element, then starts again; when no row qualifies, the loop below may fix one term instead,
  // and the rounds end once neither makes progress.
  for (bool progress = true; progress;) {
    progress = false;
    for (int pass = 0; pass < 4 && !progress; ++pass) {
      for (size_t row = 0; row < table.rows.size() && !progress; ++row) {
        if (rank(row) != pass) continue;
        int at = -1, unknowns = 0;
        for (size_t t = 0; t < c.size(); ++t) {
          if (table.counts[row][t] != 0 && c[t] != 0 && !known[t]) {
            at = int(t);
            ++unknowns;
          }
        }
        if (unknowns != 1) continue;
        known[size_t(at)] = progress = true;
        // Unknown terms other than at have a zero count in this row, and terms absent from the
        // answer are skipped, so rest is the known imbalance only.
        BigRational rest = 0;  // reactants minus products, the unknown left out
        for (size_t t = 0; t < c.size(); ++t) {
          if (int(t) == at || c[t] == 0) continue;
          const BigRational n = value[t] * table.counts[row][t];
          rest += r.terms[t].right ? BigRational(-n) : n;
        }
        const BigRational count = table.counts[row][size_t(at)];
        // The unknown must cancel that imbalance: on the right it equals rest over its count, on
        // the left minus that. With rest 4 and 2 atoms per unit on the right, it takes 2.
        value[size_t(at)] =
            r.terms[size_t(at)].right ? BigRational(rest / count) : BigRational(-rest / count);
        const std::string name = RowName(table.rows[row], language);
        const std::string v = RationalText(value[size_t(at)]);
        const bool charge = table.rows[row] == notation::kChargeRow;
        lines.push_back(en ? "  " + name + ": " + Term(r, at) + " takes " + v
                           : (charge ? "  由电荷守恒：" : "  由 " + name + " 守恒：") +
                                 Term(r, at) + " 配 " + v);
      }
    }
    // Stuck: a term holding all the atoms of a changing state.
    for (const Level& l : levels) {
      if (progress) break;
      if (l.pairs.empty() || l.same != 0 || l.holders.size() != 1) continue;
      const int t = l.holders[0].first;
      if (known[size_t(t)]) continue;
      known[size_t(t)] = progress = true;
      value[size_t(t)] = scale * l.atoms / BigRational(l.holders[0].second);
      const std::string e(notation::ElementSymbol(l.element));
      lines.push_back(
          en ? "  every " + e + " atom at " + Signed(l.state) + " is in " + Term(r, t) +
                   " and changes: " + Term(r, t) + " takes " + RationalText(value[size_t(t)])
             : "  " + Signed(l.state) + " 价的 " + e + " 原子都在 " + Term(r, t) +
                   " 中且全部变价：" + Term(r, t) + " 配 " + RationalText(value[size_t(t)]));
    }
  }
  std::vector<std::string> together;
  for (size_t t = 0; t < c.size(); ++t) {
    if (known[t] || c[t] == 0) continue;
    // Whatever is still unknown is read off the answer, scaled to the working; with several
    // independent balancings that derives nothing, so the method fails.
    value[t] = scale * BigRational(c[t]);
    together.push_back(Term(r, int(t)) + " " + RationalText(value[t]));
  }
  if (!together.empty()) {
    if (answer.dimension > 1) return fail(spreadZh, spreadEn);
    lines.push_back(en ? "  the remaining balances together: " + Join(together, language)
                       : "  联立其余原子守恒：" + Join(together, language));
  }
  // The inspection heading is dropped when nothing followed it.
  if (lines.size() == inspection) lines.pop_back();
  // 5. Whole numbers, the check and the equation. The working's numbers over
  // the answer's must be the one factor the electron count set.
  for (size_t t = 0; t < c.size(); ++t) {
    // Every value must be scale times the answer's coefficient; one that is not means the working
    // reached another balancing, and the method fails instead.
    block.coefficients.push_back(Numerator(value[t] / scale));
    if (value[t] != scale * BigRational(c[t])) return fail(spreadZh, spreadEn);
  }
  if (scale != 1) {
    std::vector<std::string> listed;
    for (size_t t = 0; t < c.size(); ++t) {
      if (c[t] != 0) listed.push_back(Term(r, int(t)) + " " + Decimal(c[t]));
    }
    const BigRational k = 1 / scale;
    // With scale 2, k is 1/2, so the line divides by 2; with scale 1/2, k is 2 and the line
    // multiplies by 2. Other fractions also multiply.
    const bool divide = Denominator(k) != 1 && Denominator(scale) == 1;
    lines.push_back(
        (divide ? (en ? "Divide every coefficient by " + RationalText(scale) +
                            " (their common factor): "
                      : "各系数约去公因数 " + RationalText(scale) + "：")
                : (en ? "Multiply every coefficient by " + RationalText(k) + " for whole numbers: "
                      : "各系数乘以 " + RationalText(k) + "，化为整数：")) +
        Join(listed, language));
  }
  // The charge row, when the table has one, is taken to be its last.
  const bool charged = table.rows.back() == notation::kChargeRow;
  lines.push_back(en ? std::string("Check: every element balances") +
                           (charged ? ", and the charge" : "") + "; " + RationalText(a.electrons) +
                           " electrons are lost and gained."
                     : std::string("检验：各元素原子数相等") + (charged ? "，电荷相等" : "") +
                           "；失去和得到的电子都是 " + RationalText(a.electrons) + " 个。");
  lines.push_back(BalancedLine(answer, language));
  block.method = Method::kOxidationNumber;
  return block;
}

}  // namespace varnex::chemistry
