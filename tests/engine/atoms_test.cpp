// Atom parsing, merging and the composition matrix.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/chem_equation.h"

namespace {

// Runs the pipeline up to the matrix on an equation that passes every check.
void BuildUpToMatrix(CChemEquation& eq, const char* text) {
  // Balance runs the whole pipeline, and the atom, element and matrix tables it builds stay
  // readable afterwards; a failed ASSERT here returns only from this helper, so the calling test
  // carries on with its next checks.
  eq.SetEquation(text);
  eq.Balance();
  ASSERT_EQ(eq.m_error, 0) << text;
}

std::vector<std::string> Elements(const CChemEquation& eq) {
  std::vector<std::string> out;
  // Only the first m_elementCount entries are in use, and they keep the order in which each
  // element was first met.
  for (int c = 0; c < eq.m_elementCount; ++c) out.push_back(eq.m_elements[c].symbol);
  return out;
}

std::vector<std::vector<int>> Matrix(const CChemEquation& eq) {
  std::vector<std::vector<int>> rows;
  for (int t = 0; t < eq.m_termCount; ++t) {
    // Each row is one term and each column one element, so H2+O2=H2O gives {{2,0},{0,2},{2,1}}.
    rows.emplace_back(eq.m_matrix[t], eq.m_matrix[t] + eq.m_elementCount);
  }
  return rows;
}

TEST(Matrix, WorkedExamples) {
  struct Case {
    const char* text;
    std::vector<std::string> elements;
    std::vector<std::vector<int>> matrix;
  } cases[] = {
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O",
       {"K", "Mn", "O", "H", "Cl"},
       {{1, 1, 4, 0, 0},
        {0, 0, 0, 1, 1},
        {1, 0, 0, 0, 1},
        {0, 1, 0, 0, 2},
        {0, 0, 0, 0, 2},
        {0, 0, 1, 2, 0}}},
      {"CH3COOH+O2=CO2+H2O", {"C", "H", "O"}, {{2, 4, 2}, {0, 0, 2}, {1, 0, 2}, {0, 2, 1}}},
      {"Ca(OH)2+HCl=CaCl2+H2O",
       {"Ca", "O", "H", "Cl"},
       {{1, 2, 2, 0}, {0, 0, 1, 1}, {1, 0, 0, 2}, {0, 1, 2, 0}}},
      {"H2+O2=H2O", {"H", "O"}, {{2, 0}, {0, 2}, {2, 1}}},
      {"Co+CO=CoCO", {"Co", "C", "O"}, {{1, 0, 0}, {0, 1, 1}, {1, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CChemEquation eq;
    BuildUpToMatrix(eq, c.text);
    EXPECT_EQ(Elements(eq), c.elements);
    EXPECT_EQ(Matrix(eq), c.matrix);
    // Cells outside the rows and columns in use keep -1.
    EXPECT_EQ(eq.m_matrix[eq.m_termCount][0], -1);
    EXPECT_EQ(eq.m_matrix[0][eq.m_elementCount], -1);
  }
}

TEST(Atoms, EachSymbolOccurrenceThenMerged) {
  CChemEquation eq;
  BuildUpToMatrix(eq, "CH3COOH+O2=CO2+H2O");
  // m_atoms keeps every symbol occurrence in reading order, so CH3COOH gives C, H3, C, O, O, H.
  const char* symbols[] = {"C", "H", "C", "O", "O", "H"};
  const int counts[] = {1, 3, 1, 1, 1, 1};
  for (int a = 0; a < 6; ++a) {
    EXPECT_STREQ(eq.m_atoms[0][a].symbol, symbols[a]);
    EXPECT_EQ(eq.m_atoms[0][a].count, counts[a]);
    EXPECT_EQ(eq.m_atoms[0][a].used, 1);
  }
  // The entry after the last one in use is not marked used, which is how the end of a term's list
  // is found.
  EXPECT_NE(eq.m_atoms[0][6].used, 1);
  // m_merged sums the occurrences by symbol in first-seen order: C 1+1=2, H 3+1=4, O 1+1=2.
  EXPECT_STREQ(eq.m_merged[0][0].symbol, "C");
  EXPECT_EQ(eq.m_merged[0][0].count, 2);
  EXPECT_EQ(eq.m_merged[0][1].count, 4);
  EXPECT_EQ(eq.m_merged[0][2].count, 2);
  EXPECT_NE(eq.m_merged[0][3].used, 1);
}

TEST(Atoms, CountsReadByValue) {
  CChemEquation eq;
  // The terms are written straight into m_species, so ParseAtoms runs on them without SetEquation
  // or any earlier stage.
  std::strcpy(eq.m_species[0], "H02");
  std::strcpy(eq.m_species[1], "H0");
  std::strcpy(eq.m_species[2], "6H3");
  eq.ParseAtoms(0, 3);
  // "H02" is read as the number 2, not as the digits 0 and 2, and "H0" gives a count of 0.
  EXPECT_STREQ(eq.m_atoms[0][0].symbol, "H");
  EXPECT_EQ(eq.m_atoms[0][0].count, 2);
  EXPECT_EQ(eq.m_atoms[1][0].count, 0);
  // Digits at the start of a term: an entry with an empty symbol.
  EXPECT_STREQ(eq.m_atoms[2][0].symbol, "");
  EXPECT_EQ(eq.m_atoms[2][0].count, 6);
  EXPECT_STREQ(eq.m_atoms[2][1].symbol, "H");
}

}  // namespace
