// The result text: every term as typed, preceded by its coefficient when that
// is above 1, "+" between terms and "=" between the sides.
// Fe2O3+CO=Fe+CO2 with (1, 3, 2, 3) gives Fe2O3+3CO=2Fe+3CO2.
#include <cstring>

#include "engine/chem_equation.h"

using namespace varnex;

namespace {

// Appends text at *pos; false when it does not fit.
bool Append(char* buffer, int* pos, const char* text) {
  const size_t length = std::strlen(text);
  if (*pos + length >= size_t(kResultChars)) return false;
  std::memcpy(buffer + *pos, text, length + 1);
  *pos += int(length);
  return true;
}

}  // namespace

bool CChemEquation::WriteResult(int reactantCount, int termCount,
                                const char (*coefficients)[kCoefficientChars]) {
  int pos = 0;
  m_result[0] = '\0';
  std::memcpy(m_coefficientText, coefficients, sizeof m_coefficientText[0] * size_t(termCount));
  for (int t = 0; t < termCount; ++t) {
    const char* separator = t == reactantCount ? "=" : t > 0 ? "+" : "";
    // A coefficient of 1 is not written.
    const bool one = std::strcmp(coefficients[t], "1") == 0;
    if (!Append(m_result, &pos, separator) || (!one && !Append(m_result, &pos, coefficients[t])) ||
        !Append(m_result, &pos, m_display[t])) {
      return false;
    }
  }
  return true;
}
