// The result text: every term as typed, preceded by its coefficient when that
// is above 1, "+" between terms and "=" between the sides.
// Fe2O3+CO=Fe+CO2 with (1, 3, 2, 3) gives Fe2O3+3CO=2Fe+3CO2.
#include <cstring>

#include "engine/chem_equation.h"

using namespace varnex;

namespace {

// Appends text at *pos, never past the end of the buffer.
void Append(char* buffer, int* pos, const char* text) {
  for (; *text != '\0' && *pos < kResultChars - 1; ++text) buffer[(*pos)++] = *text;
  buffer[*pos] = '\0';
}

// Appends the coefficient in full, however many digits it has.
void AppendCoefficient(char* buffer, int* pos, Coefficient value) {
  if (value <= 1) return;
  char tmpStr[24];
  int n = 0;
  char reversed[24];
  do {
    reversed[n++] = char('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = 0; i < n; ++i) tmpStr[i] = reversed[n - 1 - i];
  tmpStr[n] = '\0';
  Append(buffer, pos, tmpStr);
}

}  // namespace

void CChemEquation::WriteResult(int reactantCount, int termCount,
                                const Coefficient* coefficients) {
  int pos = 0;
  m_result[0] = '\0';
  for (int t = 0; t < termCount; ++t) {
    if (t == reactantCount) {
      Append(m_result, &pos, "=");
    } else if (t > 0) {
      Append(m_result, &pos, "+");
    }
    AppendCoefficient(m_result, &pos, coefficients[t]);
    Append(m_result, &pos, m_display[t]);
  }
}
