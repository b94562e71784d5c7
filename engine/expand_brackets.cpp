// Bracket expansion: every group followed by a multiplier is multiplied out,
// then every bracket is removed. Ca(OH)2 becomes CaO2H2, Fe2(SO4)3 becomes
// Fe2S3O12. Nested groups are expanded from the inside out, so the outer
// multiplier reaches every atom: Fe4(Fe(CN)6)3 becomes Fe4Fe3C18N18.
//
// A symbol without a count gets the multiplier as typed ((OH)02 becomes
// O02H02); a count is replaced by the product without leading zeros.
#include <cstring>

#include "engine/char_class.h"
#include "engine/chem_equation.h"
#include "solver/decimal.h"

using namespace varnex;

namespace {

// Room for the expansion of a text within the limits: each symbol ends with at
// most one count, no longer than a typed multiplier, so a side of 49 bytes
// expands to well under 1000 bytes.
constexpr int kWorkChars = 2 * kInputChars;

int DigitRun(const char* text) {
  int length = 0;
  while (IsDigit(text[length])) ++length;
  return length;
}

// Whether some digit run of text has a value above 9999.
bool HasLargeNumber(const char* text) {
  for (const char* p = text; *p != '\0';) {
    int length = DigitRun(p);
    if (length > 0 && ReadNumber(p, length, kMaxNumber) > kMaxNumber) return true;
    p += length > 0 ? length : 1;
  }
  return false;
}

}  // namespace

int CChemEquation::ExpandBrackets(char* text) {
  // Every typed number is read by its value; one above 9999 is refused.
  if (HasLargeNumber(text)) return m_error = kErrNumberTooLarge;

  char work[kWorkChars];
  int workLength = int(std::strlen(text));
  std::memcpy(work, text, size_t(workLength) + 1);

  // The first ")" closes an innermost group: the last "(" before it opens it.
  for (char* close; (close = std::strchr(work, ')')) != nullptr;) {
    int c = int(close - work);
    int o = c - 1;
    while (o >= 0 && work[o] != '(') --o;

    int m = DigitRun(work + c + 1);
    if (o >= 0 && m > 0) {
      char numstr[kWorkChars];
      std::memcpy(numstr, work + c + 1, size_t(m));
      numstr[m] = '\0';
      const int multiplier = ReadNumber(numstr, m, kMaxNumber);
      DeleteText(work, c + 1, m);
      workLength -= m;

      for (int k = o + 1; k < c;) {
        if (IsLetter(work[k])) {
          ++k;
          while (IsLower(work[k])) ++k;
          if (IsDigit(work[k])) continue;
          // A symbol without a count of its own gets the multiplier as typed.
          if (workLength + m >= kWorkChars) return m_error = kErrTooLong;
          InsertText(work, k + 1, numstr);
          workLength += m;
          k += m;
          c += m;
        } else if (IsDigit(work[k])) {
          int length = DigitRun(work + k);
          int product = ReadNumber(work + k, length, kMaxNumber) * multiplier;
          if (product > kMaxNumber) return m_error = kErrNumberTooLarge;
          char calstr[20];
          int written = WriteDecimal(product, calstr);
          DeleteText(work, k, length);
          InsertText(work, k + 1, calstr);
          workLength += written - length;
          k += written;
          c += written - length;
        } else {
          ++k;
        }
      }
    }
    DeleteText(work, c, 1);
    if (o >= 0) DeleteText(work, o, 1);
    workLength -= o >= 0 ? 2 : 1;
  }
  // Remaining "(" belong to no group (the bracket check rules them out).
  for (char* open; (open = std::strchr(work, '(')) != nullptr;) {
    DeleteText(work, int(open - work), 1);
    --workLength;
  }

  // Removing brackets can join two digit runs: (H99)(999O) reads H99999O.
  if (HasLargeNumber(work)) return m_error = kErrNumberTooLarge;

  const char* equals = std::strchr(work, '=');
  const int left = equals != nullptr ? int(equals - work) : workLength;
  const int right = equals != nullptr ? workLength - left - 1 : 0;
  if (left > kMaxSideChars || right > kMaxSideChars) return m_error = kErrTooLong;
  std::memcpy(text, work, size_t(workLength) + 1);
  return 0;
}
