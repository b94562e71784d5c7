// The verdict on the coefficients a student typed: correct, balanced but not
// in lowest terms, not balanced (which elements and the charge, by how much),
// or unreadable. A term without a typed coefficient counts 1, as students
// write it; fractions (1/2, ½) are checked as typed.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "notation/answer.h"
#include "notation/json_answer.h"

namespace varnex::chemistry {

using Rational = boost::multiprecision::cpp_rational;

enum class Verdict : uint8_t { kCorrect, kNotLowest, kUnbalanced, kUnreadable };

// One element (or the charge) whose two sides differ under the typed
// coefficients.
struct Imbalance {
  int element = 0;  // index in the periodic table, or notation::kChargeRow
  Rational left, right;
};

struct TypedCheck {
  Verdict verdict = Verdict::kUnreadable;
  bool typed = false;                  // some term has a typed coefficient
  std::vector<Rational> coefficients;  // one per term, 1 where none was typed
  std::vector<Imbalance> off;          // kUnbalanced: every element and the charge that is off
  BigInt factor = 1;                   // kNotLowest: what every coefficient divides by
};

// The verdict on the typed coefficients of an answer's equation.
TypedCheck CheckTypedCoefficients(const notation::Answer& answer);

// "correct", "not_lowest", "unbalanced", "unreadable".
const char* VerdictName(Verdict verdict);

// The verdict in words, one line: 正确; 已配平，但不是最简整数比（各系数都能被 2 整除）;
// 未配平：H 左边 2，右边 4; 无法读取：<the reason>.
std::string VerdictText(const TypedCheck& check, const notation::Answer& answer,
                        notation::Language language);

// A rational as students write it: 2, 1/2, -3/2.
std::string RationalText(const Rational& v);

}  // namespace varnex::chemistry
