// Term splitting, the reactant count and the bracket expansion.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/chem_equation.h"
#include "engine/limits.h"

using namespace varnex;

namespace {

std::vector<std::string> Split(CChemEquation& eq, const char* text) {
  int n = eq.SplitTerms(text, 0, 1);
  return std::vector<std::string>(eq.m_species, eq.m_species + n);
}

TEST(SplitTerms, TermsInTypedOrder) {
  struct Case {
    const char* text;
    std::vector<std::string> terms;
    int reactants;
  } cases[] = {
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", {"KMnO4", "HCl", "KCl", "MnCl2", "Cl2", "H2O"}, 2},
      {"C+O2=CO2", {"C", "O2", "CO2"}, 2},
      {"H2=H2", {"H2", "H2"}, 1},
      // Empty pieces are dropped and do not count as reactants.
      {"A++B=C", {"A", "B", "C"}, 2},
      {"A+=B", {"A", "B"}, 1},
      {"H2+=O2+H2O", {"H2", "O2", "H2O"}, 1},
      {"Ca(OH)2+HCl=CaCl2+H2O", {"Ca(OH)2", "HCl", "CaCl2", "H2O"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CChemEquation eq;
    EXPECT_EQ(Split(eq, c.text), c.terms);
    EXPECT_EQ(CChemEquation::CountReactants(c.text), c.reactants);
  }
}

// A second top-level split starts again from row 0.
TEST(SplitTerms, EachTopLevelSplitStartsAfresh) {
  CChemEquation eq;
  Split(eq, "A+B+C=D");
  EXPECT_EQ(Split(eq, "E=F"), (std::vector<std::string>{"E", "F"}));
}

TEST(EditText, InsertCountsFromOneDeleteFromZero) {
  char text[32] = "Ca(OH)";
  CChemEquation::InsertText(text, 6, "2");  // in front of index 5, the ")"
  EXPECT_STREQ(text, "Ca(OH2)");
  CChemEquation::InsertText(text, 1, "X");
  EXPECT_STREQ(text, "XCa(OH2)");
  CChemEquation::DeleteText(text, 0, 1);
  EXPECT_STREQ(text, "Ca(OH2)");
  CChemEquation::DeleteText(text, 5, 2);
  EXPECT_STREQ(text, "Ca(OH");
}

TEST(ExpandBrackets, MultipliesOutGroups) {
  struct Case {
    const char* typed;
    const char* expanded;
  } cases[] = {
      {"Ca(OH)2", "CaO2H2"},
      {"Fe2(SO4)3", "Fe2S3O12"},
      {"(NH4)2SO4", "N2H8SO4"},
      {"Ca3(PO4)2", "Ca3P2O8"},
      {"Cu(NO3)2", "CuN2O6"},
      {"Mg(OH)Cl", "MgOHCl"},
      {"(NH4)2(SO4)", "N2H8SO4"},
      {"A()2=B", "A=B"},
      {"(O02H)2", "O4H2"},
      {"(2H)3", "6H3"},
      {"Ca(OH)2+HCl=CaCl2+H2O", "CaO2H2+HCl=CaCl2+H2O"},
      // A symbol without a count takes the multiplier as typed.
      {"(OH)02", "O02H02"},
      {"(OH)1", "O1H1"},
      {"(OH)0", "O0H0"},
      // Nested groups are multiplied out in full.
      {"Fe4(Fe(CN)6)3", "Fe4Fe3C18N18"},
      {"((OH)2)3", "O6H6"},
      {"((OH)02)3", "O6H6"},
      {"K3(Co(NO2)6)", "K3CoN6O12"},
      {"(A(B)2C)3", "A3B6C3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CChemEquation eq;
    char text[kInputChars];
    std::strcpy(text, c.typed);
    EXPECT_EQ(eq.ExpandBrackets(text), 0);
    EXPECT_STREQ(text, c.expanded);
    EXPECT_EQ(eq.m_error, 0);
  }
}

TEST(ExpandBrackets, RefusesNumbersAbove9999) {
  CChemEquation eq;
  char text[kInputChars] = "(H5000)2=H";
  EXPECT_EQ(eq.ExpandBrackets(text), kErrNumberTooLarge);
  EXPECT_EQ(eq.m_error, kErrNumberTooLarge);
}

}  // namespace
