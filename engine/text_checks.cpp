// Check stages 1 and 2: the raw text (codes 1 to 6), the limits of the record
// (code 21) and the brackets of each term (code 7).
#include <cstring>

#include "engine/char_class.h"
#include "engine/chem_equation.h"

using namespace varnex;

// Stage 1 runs its six tests in order over the whole text; the first failing
// test decides, so "h2 o" gets code 2 and "h2o" code 3. One pass notes what
// each test finds; the decision then follows the order of the tests.
int CChemEquation::CheckText() {
  const char* text = m_text;
  const size_t n = m_textLength;
  if (n == 0) return kErrEmpty;

  bool letterCase = false;   // a lower-case letter that is not the second of a symbol
  bool coefficient = false;  // a digit right after "+" or "="
  bool emptyTerm = false;    // a term of brackets and digits only, such as "()"
  bool hasSymbol = false;    // the current term holds an upper-case letter
  size_t equals = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (IsUpper(c)) {
      hasSymbol = true;
    } else if (IsLower(c)) {
      if (i == 0 || !IsUpper(text[i - 1]) || (i + 1 < n && IsLower(text[i + 1]))) {
        letterCase = true;
      }
    } else if (IsSeparator(c)) {
      equals += c == '=';
      if (i + 1 < n && IsDigit(text[i + 1])) coefficient = true;
      // A term holding no element would vanish once its brackets are expanded away.
      if (i > 0 && !IsSeparator(text[i - 1]) && !hasSymbol) emptyTerm = true;
      hasSymbol = false;
    } else if (!IsDigit(c) && !IsBracket(c)) {
      return kErrIllegalChar;
    }
  }
  if (!IsSeparator(text[n - 1]) && !hasSymbol) emptyTerm = true;

  if (letterCase) return kErrLetterCase;
  if (equals == 0 || IsSeparator(text[0]) || IsSeparator(text[n - 1])) return kErrNotEquation;
  if (coefficient || IsDigit(text[0])) return kErrCoefficient;
  if (equals > 1) return kErrManyEquals;
  if (emptyTerm) return kErrNotEquation;
  return 0;
}

// The tables hold 20 terms and sides of 49 characters; longer input gets a
// code of its own before anything is split.
int CChemEquation::CheckLimits() {
  if (m_textLength > size_t(kMaxInputLength)) return kErrTooLong;
  const char* text = m_text;
  const int n = int(m_textLength);
  int sideStart = 0;
  int terms = 0;
  for (int i = 0; i <= n; ++i) {
    if (i == n || IsSeparator(text[i])) {
      if (i > 0 && !IsSeparator(text[i - 1])) ++terms;
      if (i == n || text[i] == '=') {
        if (i - sideStart > kMaxSideChars) return kErrTooLong;
        sideStart = i + 1;
      }
    }
  }
  return terms > kMaxTerms ? kErrTooLong : 0;
}

// Stage 2: every term holds as many "(" as ")", and no ")" comes before its
// "(" (A)2(B=C has no meaning for the expansion).
int CChemEquation::CheckBrackets() {
  for (int t = 0; t < m_termCount; ++t) {
    int depth = 0;
    for (const char* p = m_species[t]; *p != '\0'; ++p) {
      if (*p == '(') ++depth;
      if (*p == ')' && --depth < 0) return kErrBrackets;
    }
    if (depth != 0) return kErrBrackets;
  }
  return 0;
}
