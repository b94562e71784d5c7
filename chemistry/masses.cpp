/*
 * Works out the relative formula mass of each term of a solved equation, its total at the term's
 * coefficient and, when one substance's quantity is given as "formula = value g" or "formula =
 * value mol", the moles and grams of every term. ParseGiven reads that quantity; Masses builds a
 * MassReport by summing atomic masses from the chosen table, finding the given term by charge and
 * sorted element counts, and scaling every term by the ratio of coefficients. MassesJson and
 * MassLines only render a report that Masses made for the same answer, indexing its terms in step
 * with the reading's terms.
 */
#include "chemistry/masses.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "chemistry/formula_info.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::Language;

// Strips spaces and tabs only; other whitespace stays and makes ParseDecimal fail.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A decimal number: 31.6, 0.2, 5; false for anything else.
bool ParseDecimal(std::string_view s, BigRational* value) {
  BigInt digits = 0, scale = 1;
  bool point = false, any = false;
  for (char c : s) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      if (point) scale *= 10;
      any = true;
    } else {
      return false;
    }
  }
  if (!any) return false;
  *value = BigRational(digits, scale);
  return true;
}

// The element counts of a term, sorted, for comparing formulas however typed.
std::vector<std::pair<int, int64_t>> Counts(const std::vector<notation::ElementCount>& atoms) {
  std::vector<std::pair<int, int64_t>> out;
  for (const notation::ElementCount& a : atoms) out.emplace_back(a.element, a.count);
  // Sorting makes "SO4Cu" and "CuSO4" compare equal.
  std::sort(out.begin(), out.end());
  return out;
}

std::string Text(const BigRational& v) { return MassText(v); }

}  // namespace

bool ParseGiven(std::string_view text, Given* given) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos) return false;
  // The formula is everything before the first '='.
  given->formula = std::string(Trim(text.substr(0, eq)));
  std::string_view quantity = Trim(text.substr(eq + 1));
  given->moles = false;
  // "mol" is tested before 'g'; a number with neither suffix is taken as grams, since moles stays
  // false.
  if (quantity.size() >= 3 && quantity.substr(quantity.size() - 3) == "mol") {
    given->moles = true;
    quantity.remove_suffix(3);
  } else if (!quantity.empty() && quantity.back() == 'g') {
    quantity.remove_suffix(1);
  }
  return !given->formula.empty() && ParseDecimal(Trim(quantity), &given->value);
}

MassReport Masses(const notation::Answer& answer, MassTable table, const Given* given) {
  MassReport report;
  report.table = table;
  const notation::Reading& r = answer.reading;
  // A failed or mismatched answer gives a report with no terms, for which MassLines writes
  // nothing.
  if (answer.code != 0 || !r.ok() || answer.coefficients.size() != r.terms.size()) return report;
  std::vector<std::pair<int, int64_t>> givenCounts;
  int64_t givenCharge = 0;
  if (given) {
    const FormulaInfo info = DescribeFormula(given->formula);
    givenCounts = Counts(info.elements);
    givenCharge = info.charge;
  }
  for (size_t i = 0; i < r.terms.size(); ++i) {
    const notation::Term& t = r.terms[i];
    TermMass m;
    m.electron = t.electron;
    if (!t.electron) {
      BigRational mass = 0;
      bool known = true;
      for (uint32_t k = t.atomsBegin; k < t.atomsEnd; ++k) {
        const int e = r.atoms[k].element;
        std::optional<BigRational> atomic =
            table == MassTable::kTextbook ? TextbookMass(e) : StandardAtomicWeight(e);
        // One element missing from the table leaves the whole term's mass and total unset.
        if (!atomic) {
          known = false;
          break;
        }
        mass += *atomic * r.atoms[k].count;
      }
      if (known) {
        m.mass = mass;
        m.total = mass * BigRational(answer.coefficients[i]);
      }
      // Only the first matching term is taken, and the charge must match too, so "Cu" never
      // matches Cu^2+. A formula DescribeFormula reads with no elements matches nothing.
      if (given && report.givenTerm < 0 && t.charge == givenCharge && !givenCounts.empty()) {
        const std::vector<notation::ElementCount> atoms(r.atoms.begin() + t.atomsBegin,
                                                        r.atoms.begin() + t.atomsEnd);
        if (Counts(atoms) == givenCounts) report.givenTerm = int(i);
      }
    }
    report.terms.push_back(std::move(m));
  }
  if (!given) return report;
  report.givenFound = report.givenTerm >= 0;
  if (!report.givenFound) return report;
  const TermMass& g = report.terms[size_t(report.givenTerm)];
  // A quantity in grams needs the term's mass to become moles; without it no term gets moles.
  if (!given->moles && !g.mass) return report;
  // A zero coefficient would be the divisor below.
  if (answer.coefficients[size_t(report.givenTerm)] == 0) return report;
  // For 2H2 + O2 = 2H2O with H2 = 4 g and a mass of 2 for H2, givenMoles is 2; O2 gets 2 × 1 / 2 =
  // 1 mol and H2O 2 × 2 / 2 = 2 mol.
  const BigRational givenMoles = given->moles ? given->value : given->value / *g.mass;
  for (size_t i = 0; i < report.terms.size(); ++i) {
    TermMass& m = report.terms[i];
    if (m.electron) continue;
    m.moles = givenMoles * BigRational(answer.coefficients[i]) /
              BigRational(answer.coefficients[size_t(report.givenTerm)]);
    if (m.mass) m.grams = *m.moles * *m.mass;
  }
  return report;
}

std::string MassesJson(const notation::Answer& answer, const MassReport& report) {
  nlohmann::ordered_json j = nlohmann::ordered_json::array();
  const notation::Reading& r = answer.reading;
  const auto number = [](const std::optional<BigRational>& v) {
    // Each value is written as MassText gives it and parsed into a JSON value; an absent one
    // becomes null.
    return v ? nlohmann::ordered_json::parse(Text(*v)) : nlohmann::ordered_json();
  };
  for (size_t i = 0; i < report.terms.size(); ++i) {
    const TermMass& m = report.terms[i];
    if (m.electron) continue;
    nlohmann::ordered_json t;
    t["term"] = std::string(r.Formula(r.terms[i]));
    t["index"] = i;
    t["coefficient"] = nlohmann::ordered_json::parse(Decimal(answer.coefficients[i]));
    t["relative_mass"] = number(m.mass);
    t["total"] = number(m.total);
    if (m.moles) {
      t["moles"] = number(m.moles);
      t["grams"] = number(m.grams);
    }
    if (int(i) == report.givenTerm) t["given"] = true;
    j.push_back(std::move(t));
  }
  // Compact output, with invalid UTF-8 replaced rather than throwing.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::vector<std::string> MassLines(const notation::Answer& answer, const MassReport& report,
                                   Language language) {
  std::vector<std::string> lines;
  const notation::Reading& r = answer.reading;
  if (report.terms.empty()) return lines;
  const bool en = language == Language::kEnglish;
  // As a textbook sets it: each substance's relative formula mass times its
  // coefficient, then the mass ratio and the two sides' totals agreeing.
  std::string each, ratio, productSum;
  BigRational left = 0, right = 0;
  bool known = true;
  for (size_t i = 0; i < report.terms.size(); ++i) {
    const TermMass& m = report.terms[i];
    if (m.electron) continue;
    // The first term without a mass stops the loop, and the summary is replaced by the note below.
    if (!m.mass) {
      known = false;
      break;
    }
    const std::string c = Decimal(answer.coefficients[i]);
    if (!each.empty()) each += en ? "; " : "；";
    each += std::string(r.Formula(r.terms[i])) + " ";
    // A coefficient of 1 shows the mass alone; otherwise "2×18=36".
    each += c == "1" ? Text(*m.mass) : c + "\u00d7" + Text(*m.mass) + "=" + Text(*m.total);
    if (!ratio.empty()) ratio += " : ";
    ratio += Text(*m.total);
    if (r.terms[i].right) {
      if (!productSum.empty()) productSum += " + ";
      productSum += Text(*m.total);
    }
    (r.terms[i].right ? right : left) += *m.total;
  }
  if (known) {
    lines.push_back(
        (en ? "Relative formula mass \u00d7 coefficient: " : "相对分子质量×化学计量数：") + each);
    std::string sides = en ? "Mass ratio " + ratio + "; reactants " + Text(left) + ", products "
                           : "质量比 " + ratio + "；反应物共 " + Text(left) + "，生成物共 ";
    sides += productSum;
    // The products' total is added only when more than one product was summed, which the '+' in
    // productSum shows.
    if (productSum.find('+') != std::string::npos) sides += " = " + Text(right);
    lines.push_back(sides);
  } else {
    lines.push_back(en ? "Some element has no textbook mass (use --iupac)."
                       : "有元素没有教科书上的相对原子质量（可用 --iupac）。");
  }
  if (!report.givenFound) {
    lines.push_back(en ? "The given substance is not in the equation."
                       : "所给的物质不在这个方程式中。");
  }
  for (size_t i = 0; i < report.terms.size(); ++i) {
    const TermMass& m = report.terms[i];
    // Only terms that Masses gave moles get a line, so no quantity or an unusable one adds none.
    if (!m.moles) continue;
    std::string line =
        std::string(r.Formula(r.terms[i])) + (en ? ": " : "：") + Text(*m.moles) + " mol";
    if (m.grams) line += ", " + Text(*m.grams) + " g";
    if (int(i) == report.givenTerm) line += en ? " (given)" : "（已知）";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace varnex::chemistry
