#include "chemistry/verdict.h"

#include "notation/periodic_table.h"
#include "notation/texts.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::Language;

const char* Pick(Language language, const char* zh, const char* en) {
  return language == Language::kEnglish ? en : zh;
}

// A side's total as the explanation writes it: a charge always signed.
std::string Amount(const Rational& v, bool charge) {
  std::string s = RationalText(v);
  if (charge && v > 0) s.insert(s.begin(), '+');
  return s;
}

}  // namespace

std::string RationalText(const Rational& v) {
  const BigInt n = boost::multiprecision::numerator(v);
  const BigInt d = boost::multiprecision::denominator(v);
  return d == 1 ? Decimal(n) : Decimal(n) + "/" + Decimal(d);
}

TypedCheck CheckTypedCoefficients(const notation::Answer& answer) {
  TypedCheck check;
  const notation::Reading& r = answer.reading;
  if (!r.ok() || r.terms.empty()) return check;
  for (const notation::Term& t : r.terms) {
    const notation::TypedNumber v = notation::TypedValue(r, t);
    check.coefficients.emplace_back(v.numerator, v.denominator);
    check.typed = check.typed || t.hasCoefficient;
  }

  // Every element in order of first appearance, then the charge.
  std::vector<int> elements;
  for (const notation::ElementCount& a : r.atoms) {
    bool seen = false;
    for (int e : elements) seen = seen || e == a.element;
    if (!seen) elements.push_back(a.element);
  }
  elements.push_back(notation::kChargeRow);
  for (int e : elements) {
    Rational left = 0, right = 0;
    for (size_t i = 0; i < r.terms.size(); ++i) {
      const notation::Term& t = r.terms[i];
      int64_t count = 0;
      if (e == notation::kChargeRow) {
        count = t.charge;
      } else {
        for (uint32_t k = t.atomsBegin; k < t.atomsEnd; ++k) {
          if (r.atoms[k].element == e) count += r.atoms[k].count;
        }
      }
      // A subtracted term (Zn - 2e- = Zn2+) is taken away from its side.
      const Rational amount = check.coefficients[i] * count;
      (t.right ? right : left) += t.subtracted ? -amount : amount;
    }
    if (left != right) check.off.push_back({e, left, right});
  }
  if (!check.off.empty()) {
    check.verdict = Verdict::kUnbalanced;
    return check;
  }

  // Balanced. Whole numbers are in lowest terms when they share no factor;
  // fractions are right only in a thermochemical equation (one with its ΔH),
  // whose ΔH belongs to the amounts as written.
  bool whole = true;
  BigInt gcd = 0;
  for (const Rational& c : check.coefficients) {
    whole = whole && boost::multiprecision::denominator(c) == 1;
    gcd = boost::multiprecision::gcd(gcd, boost::multiprecision::numerator(c));
  }
  const bool thermochemical = r.tailEnd > r.tailBegin;
  if (whole && gcd > 1) {
    check.verdict = Verdict::kNotLowest;
    check.factor = gcd;
  } else if (!whole && !thermochemical) {
    check.verdict = Verdict::kNotLowest;
  } else {
    check.verdict = Verdict::kCorrect;
  }
  return check;
}

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kCorrect:
      return "correct";
    case Verdict::kNotLowest:
      return "not_lowest";
    case Verdict::kUnbalanced:
      return "unbalanced";
    case Verdict::kUnreadable:
      break;
  }
  return "unreadable";
}

std::string VerdictText(const TypedCheck& check, const notation::Answer& answer,
                        Language language) {
  switch (check.verdict) {
    case Verdict::kCorrect:
      return Pick(language, "正确", "correct");
    case Verdict::kNotLowest: {
      std::string s =
          Pick(language, "已配平，但系数不是最简整数比", "balanced, but not in lowest terms");
      if (check.factor > 1) {
        const std::string f = Decimal(check.factor);
        s += language == Language::kEnglish ? " (every coefficient divides by " + f + ")"
                                            : "（各系数都能被 " + f + " 整除）";
      } else {
        s += Pick(language, "（分数系数只用于热化学方程式）",
                  " (fractions belong in thermochemical equations only)");
      }
      return s;
    }
    case Verdict::kUnbalanced: {
      std::string s = Pick(language, "未配平：", "not balanced: ");
      for (size_t i = 0; i < check.off.size(); ++i) {
        const Imbalance& o = check.off[i];
        const bool charge = o.element == notation::kChargeRow;
        if (i > 0) s += Pick(language, "；", "; ");
        s += charge ? Pick(language, "电荷", "charge")
                    : std::string(notation::ElementSymbol(o.element));
        if (language == Language::kEnglish) {
          s.append(" ").append(Amount(o.left, charge)).append(" on the left, ");
          s.append(Amount(o.right, charge)).append(" on the right");
        } else {
          s.append(" 左边 ").append(Amount(o.left, charge)).append("，右边 ");
          s.append(Amount(o.right, charge));
        }
      }
      return s;
    }
    case Verdict::kUnreadable:
      break;
  }
  std::string reason = notation::Message(answer, language);
  return std::string(Pick(language, "无法读取", "unreadable")) +
         (reason.empty() ? "" : Pick(language, "：", ": ") + reason);
}

}  // namespace varnex::chemistry
