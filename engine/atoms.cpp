// Atom parsing, merging and the composition matrix.
//
// A term is read as a sequence of atoms, each a symbol and an optional count:
// CH3COOH gives C 1, H 3, C 1, O 1, O 1, H 1; merged C 2, H 4, O 2.
#include <cstring>

#include "engine/char_class.h"
#include "engine/chem_equation.h"

using namespace varnex;

namespace {

// Index of symbol in the list, or of its first free entry when absent.
int FindOrFree(const AtomEntry* list, int capacity, const char* symbol) {
  int i = 0;
  while (i < capacity && list[i].used == 1 && !SameSymbol(list[i].symbol, symbol)) ++i;
  return i;
}

}  // namespace

void CChemEquation::ParseAtoms(int first, int end) {
  for (int t = first; t < end; ++t) {
    const char* term = m_species[t];
    int n = 0;
    // A term holds at most 49 characters, so n never reaches kMaxAtoms.
    for (int p = 0; term[p] != '\0' && n < kMaxAtoms - 1; ++n) {
      AtomEntry& atom = m_atoms[t][n];
      int symbolStart = p;
      if (IsLetter(term[p])) {
        ++p;
        while (IsLower(term[p])) ++p;
      }
      int symbolLength = p - symbolStart;
      if (symbolLength > kSymbolChars - 1) symbolLength = kSymbolChars - 1;
      std::memcpy(atom.symbol, term + symbolStart, size_t(symbolLength));
      atom.symbol[symbolLength] = '\0';

      int digits = 0;
      while (IsDigit(term[p + digits])) ++digits;
      atom.count = digits > 0 ? ReadNumber(term + p, digits, kMaxNumber) : 1;
      p += digits;
      // Neither a letter nor a digit: the expansion leaves none, but skip it
      // rather than loop on it.
      if (symbolLength == 0 && digits == 0) ++p;
      atom.used = 1;
    }
  }
}

void CChemEquation::MergeAtoms(int termCount) {
  for (int t = 0; t < termCount; ++t) {
    for (int a = 0; a < kMaxAtoms && m_atoms[t][a].used == 1; ++a) {
      const AtomEntry& atom = m_atoms[t][a];
      int i = FindOrFree(m_merged[t], kMaxAtoms, atom.symbol);
      if (i == kMaxAtoms) continue;
      if (m_merged[t][i].used == 1) {
        m_merged[t][i].count += atom.count;
      } else {
        m_merged[t][i] = atom;
      }
    }
  }
}

int CChemEquation::BuildMatrix(int termCount) {
  for (int t = 0; t < termCount; ++t) {
    for (int a = 0; a < kMaxAtoms && m_atoms[t][a].used == 1; ++a) {
      int i = FindOrFree(m_elements, kMaxElements, m_atoms[t][a].symbol);
      // Sides of 49 bytes hold far fewer than 50 distinct symbols.
      if (i < kMaxElements && m_elements[i].used != 1) {
        std::memcpy(m_elements[i].symbol, m_atoms[t][a].symbol, sizeof m_elements[i].symbol);
        m_elements[i].used = 1;
      }
    }
  }
  int elements = 0;
  while (elements < kMaxElements && m_elements[elements].used == 1) ++elements;

  for (int t = 0; t < termCount; ++t) {
    for (int c = 0; c < elements; ++c) m_matrix[t][c] = 0;
    for (int a = 0; a < kMaxAtoms && m_merged[t][a].used == 1; ++a) {
      for (int c = 0; c < elements; ++c) {
        if (SameSymbol(m_merged[t][a].symbol, m_elements[c].symbol)) {
          m_matrix[t][c] = m_merged[t][a].count;
          break;  // the element symbols are distinct
        }
      }
    }
  }
  return elements;
}
