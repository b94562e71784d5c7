// Term splitting and the two text edits the bracket expansion uses.
//
// SplitTerms does not look at brackets; the bracket check runs on its output.
#include <cstring>

#include "engine/chem_equation.h"

using namespace varnex;

int CChemEquation::SplitTerms(const char* text, int level, int maxLevel) {
  if (level == 0) m_splitCount = 0;
  char InsteadString[kTermChars];
  const int length = int(std::strlen(text));
  int start = 0;
  for (int i = 0; i <= length; ++i) {
    if (text[i] != m_sep[level] && text[i] != '\0') continue;
    // The limit check keeps every side, and so every piece, within 49 bytes.
    int pieceLength = i - start;
    if (pieceLength > kMaxSideChars) pieceLength = kMaxSideChars;
    std::memcpy(InsteadString, text + start, size_t(pieceLength));
    InsteadString[pieceLength] = '\0';
    start = i + 1;
    if (pieceLength == 0) continue;

    bool deeper = false;
    for (int l = level + 1; l <= maxLevel; ++l) {
      if (std::strchr(InsteadString, m_sep[l]) != nullptr) {
        deeper = true;
        break;
      }
    }
    if (deeper) {
      SplitTerms(InsteadString, level + 1, maxLevel);
    } else if (m_splitCount < kMaxTerms) {
      std::memcpy(m_species[m_splitCount], InsteadString, size_t(pieceLength) + 1);
      ++m_splitCount;
    }
  }
  return m_splitCount;
}

void CChemEquation::InsertText(char* text, int position, const char* insert) {
  const size_t at = size_t(position - 1);
  const size_t insertLength = std::strlen(insert);
  std::memmove(text + at + insertLength, text + at, std::strlen(text + at) + 1);
  std::memcpy(text + at, insert, insertLength);
}

void CChemEquation::DeleteText(char* text, int index, int length) {
  std::memmove(text + index, text + index + length, std::strlen(text + index + length) + 1);
}

int CChemEquation::CountReactants(const char* text) {
  int terms = 0;
  for (const char* p = text; *p != '\0' && *p != '='; ++p) {
    const bool pieceEnds = p[1] == '+' || p[1] == '=' || p[1] == '\0';
    if (*p != '+' && pieceEnds) ++terms;
  }
  return terms;
}
