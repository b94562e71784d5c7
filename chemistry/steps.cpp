/*
 * Builds the worked steps behind a balanced answer, along with the text helpers they share.
 * BuildTable turns a reading into a count table with one row per element, plus a charge row when
 * any term is charged. ToComposition flattens that table for NullSpaceBasis, and FreeColumns picks
 * which unknowns to set from the basis. AlgebraicSteps then writes the algebraic working from that
 * table and the answer's coefficients. Steps runs AlgebraicSteps first and gives up if it is
 * empty; otherwise it adds the oxidation-number and half-reaction blocks, and places their notes
 * at the head of the algebraic block, which always comes last.
 */
#include "chemistry/steps.h"

#include <boost/multiprecision/cpp_int.hpp>

#include "chemistry/steps_text.h"
#include "chemistry/verdict.h"
#include "notation/periodic_table.h"
#include "solver/balancings.h"
#include "solver/decimal.h"
#include "solver/rank.h"

namespace varnex::chemistry {
namespace {

using notation::Language;

// Counts are copied row after row, so entry (row e, term i) lands at e * terms + i; the charge
// row, when present, counts as one more element.
Composition ToComposition(const CountTable& t) {
  Composition c;
  c.reactants = t.reactants;
  c.terms = t.terms;
  c.elements = int(t.rows.size());
  for (const auto& row : t.counts) c.counts.insert(c.counts.end(), row.begin(), row.end());
  return c;
}

// The unknown of term i: a, b, c, … and x27, x28, … past the alphabet.
std::string Unknown(int i) {
  // Past the alphabet the number is one-based: i = 26 gives "x27", matching its place among the
  // terms.
  if (i < 26) return std::string(1, char('a' + i));
  return "x" + std::to_string(i + 1);
}

// One side of a row's equation: 4a + 2b, −a + 3c for the charge, 0 when no
// term of the side holds the element.
std::string SideText(const CountTable& t, size_t row, bool right) {
  // A term of the other side, or one with a zero count, is skipped; a leading minus has no spaces
  // and a magnitude of 1 is not written. For example, counts −1 and 3 on terms a and c give "−a +
  // 3c".
  std::string s;
  for (int i = 0; i < t.terms; ++i) {
    if ((i >= t.reactants) != right) continue;
    const int64_t v = t.counts[row][size_t(i)];
    if (v == 0) continue;
    if (s.empty()) {
      if (v < 0) s += "\u2212";
    } else {
      s += v < 0 ? " \u2212 " : " + ";
    }
    const int64_t m = v < 0 ? -v : v;
    if (m != 1) s += std::to_string(m);
    s += Unknown(i);
  }
  return s.empty() ? "0" : s;
}

// Terms by how many atoms they hold, most first: a textbook sets the most
// complicated substance's coefficient to 1.
std::vector<int> ByComplexity(const notation::Reading& r) {
  // Each term's count is the sum of its atom counts. The sort is stable, so tied terms keep their
  // written order: for H2 + O2 = H2O the sums are 2, 2, 3 and the order is 2, 0, 1.
  std::vector<int> order;
  std::vector<int64_t> atoms;
  for (const notation::Term& term : r.terms) {
    int64_t n = 0;
    for (uint32_t i = term.atomsBegin; i < term.atomsEnd; ++i) n += r.atoms[i].count;
    order.push_back(int(atoms.size()));
    atoms.push_back(n);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return atoms[size_t(a)] > atoms[size_t(b)]; });
  return order;
}

// Columns of the basis that can be set freely: as many as its rows, chosen in
// the given order, each independent of those before it.
std::vector<int> FreeColumns(const Balancings& basis, const std::vector<int>& order) {
  // Greedy pick: a column is kept only when it, together with those already kept, has a trivial
  // null space in the basis, meaning the columns are independent. The result may hold fewer
  // columns than the basis has rows, and AlgebraicSteps then falls back to a single pivot.
  std::vector<int> chosen;
  for (int column : order) {
    if (chosen.size() == basis.size()) break;
    std::vector<int> trial = chosen;
    trial.push_back(column);
    // The basis restricted to the trial columns has full column rank when its
    // null space is {0}.
    Composition sub;
    sub.terms = int(trial.size());
    sub.elements = int(basis.size());
    sub.reactants = sub.terms;
    bool fits = true;
    for (const auto& row : basis) {
      for (int c : trial) {
        const BigInt& v = row[size_t(c)];
        // Once any entry falls outside ±INT64_MAX/2, fits stays false for this trial: zeros fill
        // the rest and the trial column is rejected without working out a rank.
        fits = fits && v >= INT64_MIN / 2 && v <= INT64_MAX / 2;
        sub.counts.push_back(fits ? static_cast<int64_t>(v) : 0);
      }
    }
    if (fits && NullSpaceDimension(sub) == 0) chosen = std::move(trial);
  }
  return chosen;
}

}  // namespace

// Any language other than English gets the Chinese text.
const char* Pick(Language language, const char* zh, const char* en) {
  return language == Language::kEnglish ? en : zh;
}

std::string Join(const std::vector<std::string>& parts, Language language,
                 const char* zhSeparator) {
  std::string s;
  for (size_t i = 0; i < parts.size(); ++i) {
    // English always joins with ", "; only the Chinese separator is chosen by the caller.
    if (i > 0) s += Pick(language, zhSeparator, ", ");
    s += parts[i];
  }
  return s;
}

// coefficients must have at least one entry per term. A zero drops the term, and a negative one
// moves it to the opposite side with its magnitude: a left term with −2 is shown as "2 X" on the
// right.
std::string EquationText(const notation::Reading& r, const std::vector<Rational>& coefficients) {
  std::string left, right;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    const Rational& c = coefficients[i];
    if (c == 0) continue;
    const bool onRight = r.terms[i].right != (c < 0);
    std::string& side = onRight ? right : left;
    if (!side.empty()) side += " + ";
    const Rational m = c < 0 ? Rational(-c) : c;
    if (m != 1) side += RationalText(m);
    side += notation::DisplayTerm(r, r.terms[i]);
  }
  return left + " = " + right;
}

// Digits after '^' become superscripts, and so do the signs after it. Other digits become
// subscripts, except when nothing but '(' has come before them, as with a leading coefficient. For
// example "2H2O" gives "2H₂O" and "SO4^2-" gives "SO₄²⁻".
std::string SpeciesDisplay(std::string_view text) {
  static constexpr const char* kSub[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
  static constexpr const char* kSup[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string out;
  bool afterUnit = false, charge = false;
  for (const char c : text) {
    if (c == '^') {
      charge = true;
    } else if (c >= '0' && c <= '9') {
      if (charge || afterUnit) {
        out += charge ? kSup[c - '0'] : kSub[c - '0'];
      } else {
        out.push_back(c);
      }
    } else if (charge && (c == '+' || c == '-')) {
      out += c == '+' ? "⁺" : "⁻";
    } else {
      out.push_back(c);
      afterUnit = c != '(';
    }
  }
  return out;
}

std::string HalfDisplay(const std::vector<HalfTerm>& terms, const char* arrow) {
  // The terms are copied, so the caller's texts stay in plain notation.
  std::vector<HalfTerm> shown = terms;
  for (HalfTerm& t : shown) t.text = SpeciesDisplay(t.text);
  return HalfText(shown, (std::string(" ") + arrow + " ").c_str());
}

std::string BalancedLine(const notation::Answer& answer, Language language) {
  // The whole coefficients become fractions so that EquationText can be reused.
  const std::vector<Rational> c(answer.coefficients.begin(), answer.coefficients.end());
  return Pick(language, "配平的化学方程式：", "The balanced equation: ") +
         EquationText(answer.reading, c);
}

// Rows follow each element's first appearance across the terms, and an element repeated within one
// term has its counts summed. counts[row][term] holds atoms, or the term's charge in the charge
// row.
CountTable BuildTable(const notation::Reading& r) {
  CountTable t;
  t.terms = int(r.terms.size());
  t.reactants = r.reactants;
  bool charged = false;
  for (const notation::Term& term : r.terms) {
    for (uint32_t i = term.atomsBegin; i < term.atomsEnd; ++i) {
      bool seen = false;
      for (int e : t.rows) seen = seen || e == r.atoms[i].element;
      if (!seen) t.rows.push_back(r.atoms[i].element);
    }
    charged = charged || term.charge != 0;
  }
  // The charge row is only ever last, which is what AlgebraicSteps tests with rows.back().
  if (charged) t.rows.push_back(notation::kChargeRow);
  for (int e : t.rows) {
    std::vector<int64_t> row;
    for (const notation::Term& term : r.terms) {
      int64_t count = 0;
      if (e == notation::kChargeRow) {
        count = term.charge;
      } else {
        for (uint32_t i = term.atomsBegin; i < term.atomsEnd; ++i) {
          if (r.atoms[i].element == e) count += r.atoms[i].count;
        }
      }
      row.push_back(count);
    }
    t.counts.push_back(std::move(row));
  }
  return t;
}

std::string RowName(int row, Language language) {
  return row == notation::kChargeRow ? Pick(language, "电荷", "charge")
                                     : std::string(notation::ElementSymbol(row));
}

const char* MethodName(Method method) {
  // kAlgebraic, and any value not listed, both give "algebraic".
  switch (method) {
    case Method::kOxidationNumber:
      return "oxidation-number";
    case Method::kHalfReaction:
      return "half-reaction";
    case Method::kAlgebraic:
      break;
  }
  return "algebraic";
}

StepBlock AlgebraicSteps(const notation::Answer& answer, Language language) {
  StepBlock block;
  const notation::Reading& r = answer.reading;
  // An empty block means no steps: an error code, a failed reading, or a coefficient count that
  // differs from the term count all give one, and Steps then returns nothing.
  if (answer.code != 0 || !r.ok() || answer.coefficients.size() != r.terms.size()) return block;
  const bool en = language == Language::kEnglish;
  std::vector<std::string>& lines = block.lines;
  const CountTable table = BuildTable(r);
  const int n = table.terms;

  // 1. The unknowns.
  {
    std::string s;
    for (int i = 0; i < n; ++i) {
      // " = " goes before the first product and " + " between any other pair.
      if (i > 0) s += i == table.reactants ? " = " : " + ";
      s += Unknown(i) + " " + notation::DisplayTerm(r, r.terms[size_t(i)]);
    }
    lines.push_back(
        en ? "Let the coefficients be " + Unknown(0) + " to " + Unknown(n - 1) + ": " + s
           : "设各物质的化学计量数依次为 " + Unknown(0) + "～" + Unknown(n - 1) + "：" + s);
  }

  // 2. One equation per element, and for the charge.
  lines.push_back(table.rows.back() == notation::kChargeRow
                      ? Pick(language, "根据原子守恒和电荷守恒列方程：",
                             "Each element, and the charge, is the same on both sides:")
                      : Pick(language, "根据原子守恒，每种元素列一个方程：",
                             "Each element is the same on both sides:"));
  for (size_t e = 0; e < table.rows.size(); ++e) {
    lines.push_back("  " + RowName(table.rows[e], language) + (en ? ": " : "：") +
                    SideText(table, e, false) + " = " + SideText(table, e, true));
  }

  // 3. The unknowns set freely: one for a single balancing, several for a family.
  const Composition composition = ToComposition(table);
  const Balancings basis = NullSpaceBasis(composition);
  const int dimension = int(basis.size());
  std::vector<int> order = ByComplexity(r);
  std::vector<int> free = FreeColumns(basis, order);
  std::vector<Rational> value(static_cast<size_t>(n));
  // This branch covers a single balancing, and a family whose free columns could not all be found.
  // It divides by the most complex term's coefficient so that term is 1: coefficients 2, 1, 2 with
  // p = 2 give 1, 1/2, 1.
  if (dimension <= 1 || int(free.size()) != dimension) {
    const int p = order.front();
    free = {p};
    for (int i = 0; i < n; ++i) {
      value[size_t(i)] = Rational(answer.coefficients[size_t(i)], answer.coefficients[size_t(p)]);
    }
    lines.push_back(en ? "Set " + Unknown(p) + " = 1 (" +
                             notation::DisplayTerm(r, r.terms[size_t(p)]) +
                             " holds the most atoms)."
                       : "令 " + Unknown(p) + " = 1（" +
                             notation::DisplayTerm(r, r.terms[size_t(p)]) + " 含原子最多）。");
  } else {
    // For a family the values are the answer's own coefficients, so every denominator is 1 and
    // step 5 prints nothing unless the answer was scaled.
    for (int i = 0; i < n; ++i) value[size_t(i)] = Rational(answer.coefficients[size_t(i)]);
    std::vector<std::string> names, reactions, settings;
    for (int f : free) names.push_back(Unknown(f));
    for (const auto& row : basis) {
      std::vector<Rational> c(row.begin(), row.end());
      reactions.push_back(EquationText(r, c));
    }
    for (int f : free) settings.push_back(Unknown(f) + " = " + RationalText(value[size_t(f)]));
    const std::string k = std::to_string(dimension);
    // count is how many unknowns the equations fix: n unknowns less one for each free choice.
    const std::string count = std::to_string(n - dimension);
    lines.push_back(
        en ? "These equations fix only " + count + " of the " + std::to_string(n) +
                 " unknowns: " + Join(names, language) +
                 " can be chosen freely, so more than one answer balances. The equation is " + k +
                 " independent reactions added together:"
           : "这些方程只能确定 " + std::to_string(n) + " 个未知数中的 " + count + " 个：" +
                 Join(names, language, "、") +
                 " 可以自由取值，所以不止一组系数能配平。这个方程式由 " + k +
                 " 个彼此独立的反应相加而成：");
    for (const std::string& reaction : reactions) lines.push_back("  " + reaction);
    lines.push_back(en ? "Any positive proportion of them balances; the answer takes " +
                             Join(settings, language) + "."
                       : "它们按任意正的比例相加都能配平；答案取 " + Join(settings, language) +
                             "。");
  }

  // 4. Each unknown in turn from an equation where it is the only one left.
  std::vector<bool> known(size_t(n), false);
  for (int f : free) known[size_t(f)] = true;
  std::vector<bool> used(table.rows.size(), false);
  // Passes repeat until none solves anything. A row with exactly one unknown left solves it; a row
  // with none left is retired; a row with two or more waits, and unknowns still open at the end
  // are reported as solved together.
  for (bool progress = true; progress;) {
    progress = false;
    for (size_t e = 0; e < table.rows.size(); ++e) {
      if (used[e]) continue;
      int unknownAt = -1, unknowns = 0;
      for (int i = 0; i < n; ++i) {
        if (table.counts[e][size_t(i)] != 0 && !known[size_t(i)]) {
          unknownAt = i;
          ++unknowns;
        }
      }
      if (unknowns == 0) used[e] = true;
      if (unknowns != 1) continue;
      used[e] = true;
      known[size_t(unknownAt)] = true;
      progress = true;
      const std::string solved =
          Unknown(unknownAt) + " = " + RationalText(value[size_t(unknownAt)]);
      lines.push_back(en ? "From " + RowName(table.rows[e], language) + ": " + solved
                         : "由 " + RowName(table.rows[e], language) + " 的方程得 " + solved);
    }
  }
  std::vector<std::string> together;
  for (int i = 0; i < n; ++i) {
    if (!known[size_t(i)]) together.push_back(Unknown(i) + " = " + RationalText(value[size_t(i)]));
  }
  if (!together.empty()) {
    lines.push_back(en ? "Solving the remaining equations together: " + Join(together, language)
                       : "联立其余的方程解得 " + Join(together, language));
  }

  // 5. Whole numbers: multiply by the least common multiple of the denominators.
  BigInt lcm = 1;
  for (const Rational& v : value) {
    lcm = boost::multiprecision::lcm(lcm, boost::multiprecision::denominator(v));
  }
  std::vector<BigInt> whole;
  std::vector<std::string> listed;
  for (int i = 0; i < n; ++i) {
    const Rational v = value[size_t(i)] * lcm;
    whole.push_back(boost::multiprecision::numerator(v));
    listed.push_back(Unknown(i) + " = " + Decimal(whole.back()));
  }
  if (lcm > 1) {
    const std::string l = Decimal(lcm);
    lines.push_back(
        en ? "Multiply every coefficient by " + l +
                 " (the least common multiple of the denominators): " + Join(listed, language)
           : "各系数都乘以 " + l + "（分母的最小公倍数），化为整数：" + Join(listed, language));
  } else if (dimension <= 1) {
    lines.push_back(en ? "All are whole numbers: " + Join(listed, language)
                       : "都已是整数：" + Join(listed, language));
  }
  // A window's answer may keep a common factor: the working says so.
  BigInt factor = 0;
  // The factor comes from the first nonzero whole number by integer division. It is used only if
  // it is above 1 and every coefficient equals whole × factor: wholes 2, 1, 2 against an answer of
  // 4, 2, 4 give 2.
  for (size_t i = 0; i < whole.size(); ++i) {
    if (whole[i] == 0) continue;
    factor = answer.coefficients[i] / whole[i];
    break;
  }
  bool multiple = factor > 1;
  for (size_t i = 0; i < whole.size() && multiple; ++i) {
    multiple = whole[i] * factor == answer.coefficients[i];
  }
  if (multiple) {
    for (BigInt& w : whole) w *= factor;
    lines.push_back(en ? "The answer keeps a common factor of " + Decimal(factor) +
                             "; multiplied by it: the coefficients are " +
                             [&] {
                               std::vector<std::string> s;
                               for (const BigInt& w : whole) s.push_back(Decimal(w));
                               return Join(s, language);
                             }()
                       : "答案保留了公因数 " + Decimal(factor) + "，乘以它得各系数 " + [&] {
                           std::vector<std::string> s;
                           for (const BigInt& w : whole) s.push_back(Decimal(w));
                           return Join(s, language);
                         }());
  }

  // 6. The check, worked out from the coefficients found, and the equation.
  bool balanced = true;
  // The check is worked out again from the table with the final whole numbers, charge row
  // included, rather than assumed.
  for (size_t e = 0; e < table.rows.size(); ++e) {
    BigInt left = 0, right = 0;
    for (int i = 0; i < n; ++i) {
      (i < table.reactants ? left : right) += whole[size_t(i)] * table.counts[e][size_t(i)];
    }
    balanced = balanced && left == right;
  }
  lines.push_back(balanced ? Pick(language, "检验：每种元素两边原子数相等。",
                                  "Check: every element has as many atoms on each side.")
                           : Pick(language, "检验：两边不相等。", "Check: the sides differ."));
  // With a charge row, the passing line is replaced by one that also names the charges.
  if (balanced && table.rows.back() == notation::kChargeRow) {
    lines.back() = Pick(language, "检验：每种元素两边原子数相等，两边电荷相等。",
                        "Check: every element has as many atoms on each side, and the charges "
                        "are equal.");
  }
  std::vector<Rational> ending(whole.begin(), whole.end());
  lines.push_back(Pick(language, "配平的化学方程式：", "The balanced equation: ") +
                  EquationText(r, ending));
  // block.coefficients holds the final whole numbers, scaled by any common factor found above.
  block.coefficients = std::move(whole);
  return block;
}

std::vector<StepBlock> Steps(const notation::Answer& answer, Language language) {
  std::vector<StepBlock> steps;
  StepBlock algebraic = AlgebraicSteps(answer, language);
  if (algebraic.lines.empty()) return steps;
  std::vector<std::string> notes(2);
  StepBlock oxidation = OxidationNumberSteps(answer, language, &notes[0]);
  if (!oxidation.lines.empty()) steps.push_back(std::move(oxidation));
  StepBlock half = HalfReactionSteps(answer, language, &notes[1]);
  if (!half.lines.empty()) steps.push_back(std::move(half));
  // Walking the notes backwards and inserting each at the front leaves the oxidation note first,
  // then the half-reaction note, and then the algebraic lines.
  for (auto note = notes.rbegin(); note != notes.rend(); ++note) {
    if (!note->empty()) algebraic.lines.insert(algebraic.lines.begin(), *note);
  }
  steps.push_back(std::move(algebraic));
  return steps;
}

}  // namespace varnex::chemistry
