// The record's constructor, SetEquation and the pipeline that Balance runs.
#include "engine/chem_equation.h"

#include <cstring>

using namespace varnex;

CChemEquation::CChemEquation()
    : m_sep{'=', '+'},
      m_termCount(0),
      m_elementCount(0),
      m_error(0),
      m_text(""),
      m_textLength(0),
      m_splitCount(0) {
  // One row of m_atoms is set entry by entry, then the rows set so far are
  // copied after themselves, doubling each time: a few long copies instead
  // of 1,000 entries of 12 bytes one at a time.
  for (AtomEntry& entry : m_atoms[0]) entry = AtomEntry{{0}, -1, 0};
  for (int done = 1; done < kMaxTerms;) {
    const int more = done < kMaxTerms - done ? done : kMaxTerms - done;
    std::memcpy(m_atoms[done], m_atoms[0], sizeof m_atoms[0] * size_t(more));
    done += more;
  }
  std::memset(m_merged, 0, sizeof m_merged);  // used 0, count 0
  std::memset(m_elements, 0, sizeof m_elements);
  std::memset(m_matrix, 0xff, sizeof m_matrix);  // every cell -1
  m_input[0] = '\0';
  m_result[0] = '\0';
}

void CChemEquation::SetEquation(const char* text) { SetEquation(text, std::strlen(text)); }

void CChemEquation::SetEquation(const char* text, size_t length) {
  m_text = text;
  m_textLength = length;
  // A longer text never gets past check stage 1, which reads it from m_text.
  size_t copied = length < size_t(kMaxInputLength) ? length : size_t(kMaxInputLength);
  std::memcpy(m_input, text, copied);
  m_input[copied] = '\0';
}

void CChemEquation::Balance() {
  if (Check(1) != 0) return;
  m_termCount = SplitTerms(m_input, 0, 1);
  if (Check(2) != 0) return;
  for (int t = 0; t < m_termCount; ++t) {
    std::memcpy(m_display[t], m_species[t], sizeof m_display[t]);
  }
  if (ExpandBrackets(m_input) != 0) return;
  m_termCount = SplitTerms(m_input, 0, 1);
  ParseAtoms(0, m_termCount);
  if (Check(3) != 0) return;
  MergeAtoms(m_termCount);
  m_elementCount = BuildMatrix(m_termCount);
  if (Check(4) != 0) return;
  Solve(m_termCount, m_elementCount);
}

int CChemEquation::Check(int stage) {
  int code = 0;
  switch (stage) {
    case 1:
      code = CheckText();
      if (code == 0) code = CheckLimits();
      break;
    case 2:
      code = CheckBrackets();
      break;
    case 3:
      code = CheckSides();
      break;
    case 4:
      code = CheckRatios();
      break;
    default:
      break;
  }
  if (code != 0) m_error = code;
  return code;
}
