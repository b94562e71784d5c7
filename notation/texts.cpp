/*
 * Turns an Answer, from reading and balancing an equation, into text for the user in Chinese or
 * English. Message starts from the stock text of the answer's code and adds either the elements
 * found on one side only or the reading problem with its column, filled into a pattern from
 * kProblemTexts by Fill. AppendExplanation gives letter-case hints first, even when reading
 * failed, and only after a successful reading adds notes on ambiguous signs, then why the equation
 * balanced or failed, then a check of typed coefficients. Strict answers get no explanation lines,
 * and quoted text passes through Printable so control bytes show as escapes.
 */
#include "notation/texts.h"

#include "engine/limits.h"
#include "notation/glyph.h"
#include "notation/periodic_table.h"
#include "solver/decimal.h"

namespace varnex::notation {
namespace {

// One row per reading problem with its two patterns; Message scans the table for the row whose
// problem equals a.error.problem.
struct ProblemText {
  Problem problem;
  const char* zh;
  const char* en;
};

// {c}: the column; {t}: the text there; {o}: the column of the other bracket.
constexpr ProblemText kProblemTexts[] = {
    {Problem::kIllegalChar, "第{c}个字符“{t}”", "\"{t}\" at column {c}"},
    {Problem::kNotUtf8, "第{c}个字符不是UTF-8编码", "a byte that is not UTF-8 at column {c}"},
    {Problem::kLetterCase, "第{c}个字符“{t}”", "\"{t}\" at column {c}"},
    {Problem::kNoArrow, "两边之间缺少等号或箭头(=、->、→)",
     "no \"=\" or arrow (->, →) between the two sides"},
    {Problem::kMissingTerm, "第{c}个字符处缺少一项", "a term is missing at column {c}"},
    {Problem::kNumberWithoutFormula, "第{c}个字符处的数字“{t}”后面没有化学式",
     "the number \"{t}\" at column {c} is not followed by a formula"},
    {Problem::kExpectedSeparator, "第{c}个字符“{t}”前缺少“+”或等号",
     "\"+\" or an arrow expected before \"{t}\" at column {c}"},
    {Problem::kEmptyBrackets, "第{c}个字符处的括号是空的", "empty brackets at column {c}"},
    {Problem::kManyArrows, "第{c}个字符处是第二个等号或箭头",
     "a second \"=\" or arrow at column {c}"},
    {Problem::kUnclosedBracket, "第{c}个字符“{t}”没有配对的右括号",
     "\"{t}\" at column {c} is never closed"},
    {Problem::kUnopenedBracket, "第{c}个字符“{t}”没有配对的左括号",
     "\"{t}\" at column {c} closes no bracket"},
    {Problem::kMismatchedBracket, "第{c}个字符“{t}”与第{o}个字符的左括号不配对",
     "\"{t}\" at column {c} does not close the bracket at column {o}"},
    {Problem::kZeroCount, "第{c}个字符处的数字为0", "a count of 0 at column {c}"},
    {Problem::kUnknownElement, "第{c}个字符处的“{t}”", "\"{t}\" at column {c}"},
    {Problem::kNumberTooLarge, "第{c}个字符处的“{t}”", "\"{t}\" at column {c}"},
    {Problem::kChargeWithoutSign, "第{c}个字符处的电荷缺少正负号",
     "the charge at column {c} has no sign (+ or -)"},
    {Problem::kSecondCharge, "第{c}个字符处是第二个电荷", "a second charge at column {c}"},
    {Problem::kStraySign, "第{c}个字符“{t}”既不是电荷也不是项之间的“+”",
     "\"{t}\" at column {c} is neither a charge nor a \"+\" between terms"},
};

// Any language other than kChinese gets the English text.
const char* Pick(Language language, const char* zh, const char* en) {
  return language == Language::kChinese ? zh : en;
}

// Replaces each {key} of pattern.
std::string Fill(std::string_view pattern, std::string_view c, std::string_view t,
                 std::string_view o = {}) {
  // Only a three-byte placeholder {x} is replaced: key 'c' takes c, 't' takes t, and any other key
  // takes o; a '{' whose third byte is not '}' is copied as typed. Example: "{t} at column {c}"
  // with c "5" and t "Fe" gives "Fe at column 5".
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // The i + 2 < size test keeps the look at the closing brace inside the pattern, so a '{' near
    // the end is copied unchanged.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}') {
      const char key = pattern[i + 1];
      out += key == 'c' ? c : key == 't' ? t : o;
      i += 2;
    } else {
      out.push_back(pattern[i]);
    }
  }
  return out;
}

// The offending text, cut to a readable length at a character boundary, its
// control characters shown escaped.
std::string Excerpt(std::string_view text, uint32_t offset, uint32_t length) {
  // An offset at or past the end of the text gives an empty excerpt.
  if (offset >= text.size()) return {};
  std::string_view s = text.substr(offset, length);
  // Whole characters are taken one by one from DecodeGlyph until at least 24 bytes are covered, so
  // the cut lands on a character boundary and may pass 24: 23 bytes followed by a 3-byte character
  // keep 26.
  if (s.size() > 24) {
    uint32_t cut = 0;
    while (cut < 24) cut = DecodeGlyph(s, cut).end;
    s = s.substr(0, cut);
  }
  return Printable(s);
}

// A row of the answer is either an element index or kChargeRow; the charge row gets a word in the
// chosen language, an element row its symbol.
std::string RowName(const Answer& a, int row, Language language) {
  const int element = a.rows[size_t(row)];
  if (element == kChargeRow) return Pick(language, "电荷", "charge");
  return std::string(ElementSymbol(element));
}

// Only a positive charge gets a '+'; counts and a zero charge are shown without one.
std::string Signed(const BigInt& v, bool charge) {
  std::string s = Decimal(v);
  if (charge && v > 0) s.insert(s.begin(), '+');
  return s;
}

std::string TermName(const Answer& a, int term) {
  return std::string(a.reading.TermText(a.reading.terms[size_t(term)]));
}

void ExplainAmbiguous(const Answer& a, Language language, std::vector<std::string>* lines) {
  for (const Term& t : a.reading.terms) {
    if (!t.ambiguous) continue;
    const std::string typed(a.reading.TermText(t));
    const std::string shown = DisplayTerm(a.reading, t);
    if (a.readAsCount) {
      lines->push_back(Fill(
          Pick(language, "“{t}”的数字都读作个数({c}),因为把最后一位数字读作电荷时方程式无法配平。",
               "\"{t}\" was read with all its digits as counts ({c}), since with "
               "the last digit as its charge the equation does not balance."),
          shown, typed));
    } else {
      // The charge came from a single digit, so its absolute value fits one character; for Fe3+
      // read with charge +3 the suggestion is "Fe" + '3' + "^" + "+", that is Fe3^+, a count of 3
      // with a charge of +1.
      const char digit = char('0' + (t.charge < 0 ? -t.charge : t.charge));
      const std::string counts =
          std::string(a.reading.Formula(t)) + digit + "^" + (t.charge < 0 ? "-" : "+");
      lines->push_back(
          Fill(Pick(language, "“{t}”读作{c}(最后一位数字是电荷);如果数字都是个数,请写成{o}。",
                    "\"{t}\" was read as {c} (the last digit is the charge); if the "
                    "digits are counts, write {o}."),
               shown, typed, counts));
    }
  }
}

void ExplainFailure(const Answer& a, Language language, std::vector<std::string>* lines) {
  // oneSideRows and oneSideRight are parallel: entry i names a row and whether it occurs only on
  // the right. A one-sided charge row gets the hint about electrons instead of a name, and the
  // function then returns, so no other failure line follows.
  if (a.code == kErrOneSide || a.code == kErrChargeOneSide) {
    for (size_t i = 0; i < a.oneSideRows.size(); ++i) {
      const std::string name = RowName(a, a.oneSideRows[i], language);
      const bool right = a.oneSideRight[i];
      if (a.rows[size_t(a.oneSideRows[i])] == kChargeRow) {
        lines->push_back(Pick(language,
                              right ? "只有右边带电荷;请加上电子(e-)或检查电荷。"
                                    : "只有左边带电荷;请加上电子(e-)或检查电荷。",
                              right ? "Only the right side carries a charge; add electrons (e-) "
                                      "or check the charges."
                                    : "Only the left side carries a charge; add electrons (e-) "
                                      "or check the charges."));
      } else {
        lines->push_back(
            Fill(Pick(language, right ? "{t}只出现在右边。" : "{t}只出现在左边。",
                      right ? "{t} occurs only on the right." : "{t} occurs only on the left."),
                 "", name));
      }
    }
    return;
  }
  // The rest explains only an unbalanceable equation with at least one row; before marks how many
  // lines existed so a general line can be added when no specific reason was found.
  if (a.code != kErrUnbalanceable || a.rows.empty()) return;
  const size_t before = lines->size();
  for (int t : a.otherSide) {
    const bool right = a.reading.terms[size_t(t)].right;
    lines->push_back(Fill(Pick(language,
                               right ? "{t}只能在箭头的另一边配平:它应在左边。"
                                     : "{t}只能在箭头的另一边配平:它应在右边。",
                               right ? "{t} balances only on the other side of the arrow: it "
                                       "belongs on the left."
                                     : "{t} balances only on the other side of the arrow: it "
                                       "belongs on the right."),
                          "", TermName(a, t)));
  }
  // Terms forced to 0 are listed only when some term is not; when all are, the general line at the
  // end stands for them.
  if (a.alwaysZero.size() < a.reading.terms.size()) {
    for (int t : a.alwaysZero) {
      lines->push_back(Fill(Pick(language, "{t}在任何配平中的系数都只能是0:请去掉或检查它。",
                                 "{t} would have a coefficient of 0 in every balancing: remove "
                                 "or check it."),
                            "", TermName(a, t)));
    }
  }
  if (a.chargeOnly) {
    lines->push_back(Pick(language,
                          "各元素可以配平，但电荷无法相等：缺少电子(e-)或介质(H+、OH-、H2O)。",
                          "The elements balance, but the charge cannot be made equal: electrons "
                          "(e-) or the medium (H+, OH-, H2O) are missing."));
  } else if (a.ratioRows[0] >= 0) {
    const std::string first = RowName(a, a.ratioRows[0], language);
    const std::string second = RowName(a, a.ratioRows[1], language);
    const std::string left = std::to_string(a.ratioLeft[0]) + ":" + std::to_string(a.ratioLeft[1]);
    const std::string right =
        std::to_string(a.ratioRight[0]) + ":" + std::to_string(a.ratioRight[1]);
    std::string line =
        Fill(Pick(language, "{t}和{o}在左边是{c}，", "{t} and {o} stand {c} on the left and "),
             left, first, second);
    line += Fill(Pick(language, "在右边是{c}，任何系数都不能使两者同时相等。",
                      "{c} on the right, so no coefficients make both equal."),
                 right, "");
    lines->push_back(line);
  } else if (a.unequalRow >= 0) {
    const std::string name = RowName(a, a.unequalRow, language);
    lines->push_back(
        Fill(Pick(language, "{t}无法在两边相等。", "{t} cannot be made equal on both sides."), "",
             name));
  }
  // No specific reason was written for this failure, so the general statement is added.
  if (lines->size() == before) {
    lines->push_back(Pick(language, "只有全为0的系数才能使它平衡。",
                          "Only coefficients that are all 0 balance it."));
  }
}

bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool Lower(char c) { return c >= 'a' && c <= 'z'; }

// Hints at letter case where a symbol read as typed is likely not what was
// meant: "CL" (Cl), "CI" (Cl, with I for a small L), and a two-letter symbol
// found on one side only whose letters are two elements ("Co" for CO).
void ExplainLetterCase(const Answer& a, Language language, std::vector<std::string>* lines) {
  const std::string_view text = a.equation;
  // For an unknown one-byte symbol with a character before it, the pair is tried with its second
  // letter made small by ASCII offset: typed "CL" gives "Cl". The hint is given only when both
  // typed letters are capitals and the small form is an element.
  if (a.code == kErrUnknownElement && a.error.length == 1 && a.error.offset > 0) {
    const char typed[2] = {text[a.error.offset - 1], text[a.error.offset]};
    const char meant[2] = {typed[0], char(typed[1] - 'A' + 'a')};
    if (Upper(typed[0]) && Upper(typed[1]) && ElementIndex(std::string_view(meant, 2)) >= 0) {
      lines->push_back(Fill(Pick(language, "“{o}”是不是“{t}”？元素符号的第二个字母是小写。",
                                 "Did you mean \"{t}\" for \"{o}\"? The second letter of a "
                                 "symbol is small."),
                            "", std::string_view(meant, 2), std::string_view(typed, 2)));
    }
    // An unknown element gets no other letter-case hint.
    return;
  }
  // The remaining hints need a successful reading and either a one-side or an unbalanceable
  // failure.
  if ((a.code != kErrOneSide && a.code != kErrUnbalanceable) || !a.reading.ok()) return;
  bool saidCI = false;
  for (const Term& t : a.reading.terms) {
    const std::string_view f = a.reading.Formula(t);
    for (size_t i = 0; i + 1 < f.size(); ++i) {
      // saidCI limits the CI hint to one line for the whole equation, however many terms contain
      // it.
      if (f[i] == 'C' && f[i + 1] == 'I' && !saidCI) {
        saidCI = true;
        lines->push_back(Pick(language, "“CI”是不是“Cl”(氯)？大写的I是碘。",
                              "Did you mean \"Cl\" (chlorine) for \"CI\"? A capital I is iodine."));
      }
      // The split hint is only for one-side failures and a capital followed by one small letter;
      // the check after skips a pair that is followed by another small letter.
      if (a.code != kErrOneSide || !Upper(f[i]) || !Lower(f[i + 1])) continue;
      if (i + 2 < f.size() && Lower(f[i + 2])) continue;
      const char split[2] = {f[i], char(f[i + 1] - 'a' + 'A')};
      const int element = ElementIndex(f.substr(i, 2));
      // Both single letters must be elements, as C and O are for "Co", and the hint is written
      // only when the two-letter element is among the one-sided rows.
      if (ElementIndex(std::string_view(split, 1)) < 0 ||
          ElementIndex(std::string_view(split + 1, 1)) < 0) {
        continue;
      }
      for (int row : a.oneSideRows) {
        if (a.rows[size_t(row)] != element) continue;
        lines->push_back(
            Fill(Pick(language, "“{t}”是一种元素；{t}的两个字母若是两种元素，应写成“{o}”。",
                      "\"{t}\" is one element; for two elements write \"{o}\"."),
                 "", f.substr(i, 2), std::string_view(split, 2)));
      }
    }
  }
}

void ExplainBalanced(const Answer& a, Language language, std::vector<std::string>* lines) {
  // A dimension above 1 means more than one independent balancing; each one in a.family is listed,
  // then the line says whether the redox, the search order of a strict answer or the smallest
  // coefficient sum chose the answer given.
  if (a.dimension > 1) {
    lines->push_back(Fill(Pick(language, "此方程式有{c}组独立的配平,混合了以下反应:",
                               "This equation has {c} independent balancings; it mixes these "
                               "reactions:"),
                          std::to_string(a.dimension), ""));
    for (const auto& row : a.family) lines->push_back(BalancingText(a.reading, row));
    lines->push_back(
        a.redoxDetermined ? Pick(language,
                                 "它们的任何正系数组合都能配平;答案是按化合价变化确定的一组:"
                                 "只有氧化还原配对的原子改变化合价。",
                                 "Every combination of them with positive coefficients balances; "
                                 "the answer is the one the redox decides: only the atoms it pairs "
                                 "change state.")
        : a.strictAnswer
            ? Pick(language, "它们的任何正系数组合都能配平;答案是按搜索顺序找到的第一组。",
                   "Every combination of them with positive coefficients balances; "
                   "the answer is the first balancing in the search order.")
            : Pick(language, "它们的任何正系数组合都能配平;答案是系数和最小的一组。",
                   "Every combination of them with positive coefficients balances; "
                   "the answer is the one with the smallest sum."));
  }
  // The balancing of smallest sum is shown when one was found; otherwise, when the answer is not
  // known to be smallest, the work limit is named.
  if (!a.smallestCoefficients.empty()) {
    lines->push_back(
        Fill(Pick(language, "系数和最小的配平是{c}。", "The balancing of smallest sum is {c}."),
             BalancingText(a.reading, a.smallestCoefficients), ""));
  } else if (!a.smallest) {
    lines->push_back(
        Pick(language, "在计算量的限度内无法确定最小的系数和;答案是一组正系数的配平,不一定最小。",
             "The smallest sum could not be established within the work limit; the "
             "answer balances with positive coefficients but may not be the "
             "smallest."));
  }
}

void ExplainTyped(const Answer& a, Language language, std::vector<std::string>* lines) {
  // Nothing is said unless coefficients were typed and the answer has rows; typedOffRow names a
  // row whose two sides differ, with typedLeft and typedRight as its totals, signed when it is the
  // charge row.
  if (!a.typed || a.rows.empty()) return;
  if (a.typedBalanced) {
    lines->push_back(
        Pick(language, "输入的系数已经配平。", "The typed coefficients already balance."));
    return;
  }
  const bool charge = a.rows[size_t(a.typedOffRow)] == kChargeRow;
  const std::string name = RowName(a, a.typedOffRow, language);
  std::string line = Fill(Pick(language, "输入的系数没有配平:{t} 左边{c},",
                               "The typed coefficients do not balance: {t}: {c} left, "),
                          Signed(a.typedLeft, charge), name);
  line += Fill(Pick(language, "右边{c}。", "{c} right."), Signed(a.typedRight, charge), "");
  lines->push_back(line);
}

}  // namespace

std::string Message(const Answer& a, Language language) {
  std::string message(MessageOf(a.code, language));
  // For a non-strict one-side failure, each row and its side are appended, as in ": Fe only on the
  // left, O only on the right", and no reading problem is added.
  if (a.code == kErrOneSide && !a.strict && !a.oneSideRows.empty()) {
    // The elements it is about.
    for (size_t i = 0; i < a.oneSideRows.size(); ++i) {
      message += i == 0 ? Pick(language, "：", ": ") : Pick(language, "，", ", ");
      message += Fill(Pick(language, a.oneSideRight[i] ? "{t}只在右边" : "{t}只在左边",
                           a.oneSideRight[i] ? "{t} only on the right" : "{t} only on the left"),
                      "", RowName(a, a.oneSideRows[i], language));
    }
    return message;
  }
  // A located reading problem is appended only when the answer failed, is neither strict nor a
  // strict answer, and the reading recorded an error.
  if (a.code == 0 || a.strict || a.strictAnswer || a.error.code == 0) return message;
  for (const ProblemText& row : kProblemTexts) {
    if (row.problem != a.error.problem) continue;
    const std::string column = std::to_string(ColumnOf(a.equation, a.error.offset));
    // The column of the other bracket is always computed but appears only in the pattern for
    // kMismatchedBracket, the one pattern holding {o}.
    const std::string other = std::to_string(ColumnOf(a.equation, a.error.other));
    message += Pick(language, "：", ": ");
    message += Fill(Pick(language, row.zh, row.en), column,
                    Excerpt(a.equation, a.error.offset, a.error.length), other);
  }
  return message;
}

std::vector<std::string> Explanation(const Answer& a, Language language) {
  std::vector<std::string> lines;
  AppendExplanation(a, language, &lines);
  return lines;
}

void AppendExplanation(const Answer& a, Language language, std::vector<std::string>* lines) {
  if (a.strict) return;
  // A count of 0 is reported here for strict answers, since Message leaves the located problem out
  // for them.
  if (a.strictAnswer && a.error.problem == Problem::kZeroCount) {
    lines->push_back(Fill(Pick(language, "第{c}个字符处的数字为0。", "A count of 0 at column {c}."),
                          std::to_string(ColumnOf(a.equation, a.error.offset)), ""));
  }
  ExplainLetterCase(a, language, lines);
  // Every step after letter case reads the terms, so it needs a successful reading.
  if (!a.reading.ok()) return;
  ExplainAmbiguous(a, language, lines);
  if (a.code == 0) {
    ExplainBalanced(a, language, lines);
  } else {
    ExplainFailure(a, language, lines);
  }
  ExplainTyped(a, language, lines);
}

// Bytes below 0x20 and the byte 0x7F become "U+00" and two hex digits, so a tab gives "U+0009";
// every other byte, including each byte of a multi-byte UTF-8 character, is copied unchanged.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "U+00";
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace varnex::notation
