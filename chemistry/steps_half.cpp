// The half-reaction (ion-electron) method for ionic redox equations: each
// half balanced in turn, the multipliers, the sum and what cancels.
#include <boost/multiprecision/cpp_int.hpp>
#include <map>

#include "chemistry/half_reactions.h"
#include "chemistry/steps.h"
#include "chemistry/steps_text.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::Language;

// Drops zero amounts, so a half with no water or no hydrogen shows no 0H₂O term. The sign of a
// coefficient gives the side: positive for the left and negative for the right, as the sum below
// sorts them.
void Add(std::vector<HalfTerm>* terms, const char* text, const BigInt& coefficient) {
  if (coefficient != 0) terms->push_back({text, coefficient});
}

// One half worked in turn: its lines, indented under a heading.
void WorkHalf(const HalfWork& w, Language language, std::vector<std::string>* lines) {
  const bool en = language == Language::kEnglish;
  lines->push_back(w.oxidation ? Pick(language, "氧化半反应：", "The oxidation:")
                               : Pick(language, "还原半反应：", "The reduction:"));
  std::vector<HalfTerm> now = w.species;
  bool scaled = false;
  // A species coefficient other than ±1 means the atoms other than O and H needed balancing, so
  // only then does that step get its own line.
  for (const HalfTerm& t : now) scaled = scaled || (t.coefficient != 1 && t.coefficient != -1);
  if (scaled) {
    lines->push_back(Pick(language, "  配平 O、H 以外的原子：", "  atoms other than O and H: ") +
                     HalfDisplay(now, "→"));
  }
  // Each step adds to the running half and shows it with an arrow, since the half is not yet
  // balanced; only the electron line uses an equals sign.
  if (w.water != 0) {
    Add(&now, "H2O", w.water);
    lines->push_back(Pick(language, "  加 H₂O 配平 O：", "  O with H₂O: ") + HalfDisplay(now, "→"));
  }
  if (w.hydrogen != 0) {
    Add(&now, "H^+", w.hydrogen);
    lines->push_back(Pick(language, "  加 H⁺ 配平 H：", "  H with H⁺: ") + HalfDisplay(now, "→"));
    if (w.base) {
      // Restarts from the species so the H⁺ just added is replaced, not kept: OH⁻ goes opposite
      // the H⁺ and the water grows by the same amount. With hydrogen 4 and water −2, this gives −4
      // OH⁻ (4OH⁻ on the right) and 2 H₂O on the left.
      now = w.species;
      Add(&now, "OH^-", -w.hydrogen);
      Add(&now, "H2O", w.water + w.hydrogen);
      const std::string n = Decimal(abs(w.hydrogen)) + "OH⁻";
      lines->push_back((en ? "  in base, " + n + " added to both sides make H₂O with the H⁺: "
                           : "  碱性溶液中两边各加 " + n + "，与 H⁺ 结合成 H₂O：") +
                       HalfDisplay(now, "→"));
    }
  }
  // The electrons go onto whichever form the half ended in, acidic or basic, so in base it is the
  // OH⁻ form that gets balanced here.
  Add(&now, "e^-", w.electrons);
  lines->push_back(Pick(language, "  加 e⁻ 配平电荷：", "  the charge with e⁻: ") +
                   HalfDisplay(now, "="));
  // Shows the half from w.terms only when it has as many terms as the working and its first
  // coefficient differs from the working's.
  if (now.size() == w.terms.size() && now.front().coefficient != w.terms.front().coefficient) {
    lines->push_back(Pick(language, "  约简：", "  in lowest terms: ") + HalfDisplay(w.terms, "="));
  }
}

}  // namespace

StepBlock HalfReactionSteps(const notation::Answer& answer, Language language, std::string* why) {
  StepBlock block;
  const notation::Reading& r = answer.reading;
  const std::vector<BigInt>& c = answer.coefficients;
  // A failed or mismatched answer, written-in electrons, an equation with no charged term, no
  // redox or a molecular plan each give an empty block without touching *why.
  if (answer.code != 0 || !r.ok() || c.size() != r.terms.size()) return block;
  bool ionic = false;
  for (const notation::Term& t : r.terms) {
    if (t.electron) return block;
    ionic = ionic || t.charge != 0;
  }
  if (!ionic) return block;
  const RedoxAnalysis a = AnalyseTransfers(r, c);
  if (!a.redox) return block;
  const bool en = language == Language::kEnglish;
  const HalfPlan plan = PlanHalfReactions(r, c, a);
  if (plan.molecular) return block;
  if (plan.halves.size() != 2) {
    *why = en ? "The half-reaction method does not apply: the species do not fall cleanly into an "
                "oxidation group and a reduction group."
              : "离子-电子法不适用：这些粒子不能清楚地分成氧化和还原两组。";
    return block;
  }
  const HalfWork& ox = plan.halves[0];
  const HalfWork& red = plan.halves[1];
  std::vector<std::string>& lines = block.lines;
  // 1. The two skeletons.
  {
    auto skeleton = [](const HalfWork& w) {
      std::vector<HalfTerm> s = w.species;
      // Every coefficient becomes 1 on its side, keeping its sign, so the skeleton shows which
      // species are in the half but no counts.
      for (HalfTerm& t : s) t.coefficient = t.coefficient > 0 ? 1 : -1;
      return HalfDisplay(s, "→");
    };
    std::string both;
    // A species text in both halves marks one substance that is both oxidised and reduced; if
    // several match, the last one is named.
    for (const HalfTerm& o : ox.species) {
      for (const HalfTerm& d : red.species) {
        if (o.text == d.text) both = SpeciesDisplay(o.text);
      }
    }
    lines.push_back(
        (en ? "Split the reaction into an oxidation, " + skeleton(ox) + ", and a reduction, " +
                  skeleton(red)
            : "把反应分成两个半反应：氧化 " + skeleton(ox) + "；还原 " + skeleton(red)) +
        (both.empty() ? ""
         : en         ? " (" + both + " is both oxidised and reduced)"
                      : "（" + both + " 既被氧化又被还原）"));
  }
  // 2. Each half in turn.
  WorkHalf(ox, language, &lines);
  WorkHalf(red, language, &lines);
  // 3. The multipliers.
  const BigInt lost = abs(ox.terms.back().coefficient), gained = abs(red.terms.back().coefficient);
  const BigInt lcm = boost::multiprecision::lcm(lost, gained);
  const BigInt mo = lcm / lost, md = lcm / gained;
  lines.push_back(en ? "Electrons lost equal electrons gained (" + Decimal(lcm) +
                           "): the oxidation ×" + Decimal(mo) + ", the reduction ×" + Decimal(md)
                     : "得失电子数相等（都是 " + Decimal(lcm) + "）：氧化半反应 ×" + Decimal(mo) +
                           "，还原半反应 ×" + Decimal(md));
  // 4. The sum and what cancels.
  std::vector<HalfTerm> sum;
  for (const HalfTerm& t : ox.terms) sum.push_back({t.text, t.coefficient * mo});
  for (const HalfTerm& t : red.terms) sum.push_back({t.text, t.coefficient * md});
  lines.push_back(Pick(language, "两式相加：", "Added: ") + HalfDisplay(sum, "="));
  std::vector<HalfTerm> net;
  std::map<std::string, BigInt> left, right;
  // net sums signed coefficients by text, so a species on both sides cancels in part or in full,
  // while left and right keep each side's own total for the cancel line.
  for (const HalfTerm& t : sum) {
    (t.coefficient > 0 ? left : right)[t.text] += abs(t.coefficient);
    bool merged = false;
    for (HalfTerm& n : net) {
      if (n.text == t.text) {
        n.coefficient += t.coefficient;
        merged = true;
      }
    }
    if (!merged) net.push_back(t);
  }
  std::vector<std::string> cancelled;
  for (const HalfTerm& t : net) {
    // Only a species found on both sides has a positive minimum: 10e⁻ on the left and 10e⁻ on the
    // right is listed as 10e⁻.
    const BigInt both = std::min(left[t.text], right[t.text]);
    if (both > 0) cancelled.push_back((both != 1 ? Decimal(both) : "") + SpeciesDisplay(t.text));
  }
  // 5. The sum is the equation, times a factor.
  BigRational factor = 0;
  size_t matched = 0;
  // Each nonzero term of the answer must appear exactly once in net, on its own side, and net over
  // answer must be one positive factor for every term; otherwise the whole working is dropped.
  for (size_t i = 0; i < r.terms.size(); ++i) {
    if (c[i] == 0) continue;
    const notation::Term& t = r.terms[i];
    const std::string key = std::string(r.Formula(t)) + ChargeSuffix(t.charge);
    BigInt amount = 0;
    size_t found = 0;
    for (const HalfTerm& n : net) {
      if (n.text == key) {
        amount = n.coefficient;
        ++found;
      }
    }
    const BigRational f = BigRational(t.right ? BigInt(-amount) : amount) / BigRational(c[i]);
    if (found != 1 || f <= 0 || (factor != 0 && f != factor)) return {};
    factor = f;
    ++matched;
  }
  size_t nonzero = 0;
  for (const HalfTerm& n : net) nonzero += n.coefficient != 0;
  // A net species left over that the answer lacks makes the counts differ, so the working is
  // dropped then too; species that cancelled to zero are not counted.
  if (matched != nonzero) return {};
  std::vector<Rational> sums;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    BigInt amount = 0;
    const notation::Term& t = r.terms[i];
    const std::string key = std::string(r.Formula(t)) + ChargeSuffix(t.charge);
    for (const HalfTerm& n : net) {
      if (c[i] != 0 && n.text == key) amount = t.right ? BigInt(-n.coefficient) : n.coefficient;
    }
    sums.push_back(amount);
    // Dividing the net amount by the factor gives back the answer's coefficient, and zero for a
    // term the answer leaves out.
    block.coefficients.push_back(Numerator(sums.back() / factor));
  }
  lines.push_back((en ? "Cancel " + Join(cancelled, language) + " on both sides: "
                      : "消去两边的 " + Join(cancelled, language, "、") + "：") +
                  EquationText(r, sums));
  if (factor != 1) {
    // A whole factor, such as 2 when the sum is twice the answer, is divided out; a fraction such
    // as 1/2 is undone by multiplying by 2.
    lines.push_back(Denominator(factor) == 1
                        ? (en ? "Divide by the common factor " + RationalText(factor) + "."
                              : "各系数约去公因数 " + RationalText(factor) + "。")
                        : (en ? "Multiply by " + RationalText(1 / factor) + "."
                              : "各系数乘以 " + RationalText(1 / factor) + "。"));
  }
  lines.push_back(BalancedLine(answer, language));
  block.method = Method::kHalfReaction;
  return block;
}

}  // namespace varnex::chemistry
