// The record: initial values, messages, and what a stopped pipeline leaves.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/chem_equation.h"
#include "engine/limits.h"

using namespace varnex;

namespace {

TEST(Record, FreshEngine) {
  CChemEquation eq;
  EXPECT_EQ(eq.m_error, 0);
  EXPECT_EQ(eq.m_sep[0], '=');
  EXPECT_EQ(eq.m_sep[1], '+');
  for (int t = 0; t < kMaxTerms; ++t) {
    for (int c = 0; c < kMaxElements; ++c) ASSERT_EQ(eq.m_matrix[t][c], -1);
    for (int a = 0; a < kMaxAtoms; ++a) {
      ASSERT_EQ(eq.m_atoms[t][a].used, 0);
      ASSERT_EQ(eq.m_atoms[t][a].count, -1);
      ASSERT_EQ(eq.m_merged[t][a].used, 0);
    }
  }
  for (const AtomEntry& e : eq.m_elements) ASSERT_EQ(e.used, 0);
}

TEST(Record, MessagesAreGbk) {
  // "方程式不能为空" and, with its two full-width commas, message 10.
  EXPECT_STREQ(CChemEquation::GetErrorText(kErrEmpty),
               "\xB7\xBD\xB3\xCC\xCA\xBD\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5");
  EXPECT_NE(std::strstr(CChemEquation::GetErrorText(kErrUnbalanceable), "\xA3\xAC"), nullptr);
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 22}) {
    SCOPED_TRACE(code);
    EXPECT_GT(std::strlen(CChemEquation::GetErrorText(code)), 0u);
  }
  for (int code : {0, 11, -1, 20, 23}) {
    SCOPED_TRACE(code);
    EXPECT_STREQ(CChemEquation::GetErrorText(code), "");
  }
}

TEST(Record, StoppedPipelineLeavesLaterTablesUntouched) {
  CChemEquation eq;
  eq.SetEquation("Ca(OH2+HCl=CaCl2+H2O");
  eq.Balance();
  EXPECT_EQ(eq.m_error, kErrBrackets);
  EXPECT_EQ(eq.m_atoms[0][0].used, 0);
  EXPECT_EQ(eq.m_atoms[0][0].count, -1);
  EXPECT_EQ(eq.m_matrix[0][0], -1);
}

TEST(Record, InputHoldsTheExpandedText) {
  CChemEquation eq;
  eq.SetEquation("Ca(OH)2+HCl=CaCl2+H2O");
  eq.Balance();
  ASSERT_EQ(eq.m_error, 0);
  EXPECT_STREQ(eq.m_input, "CaO2H2+HCl=CaCl2+H2O");
  EXPECT_STREQ(eq.m_display[0], "Ca(OH)2");
  EXPECT_STREQ(eq.GetResult(), "Ca(OH)2+2HCl=CaCl2+2H2O");
}

TEST(Record, CheckOutsideStagesChecksNothing) {
  CChemEquation eq;
  eq.SetEquation("");
  EXPECT_EQ(eq.Check(0), 0);
  EXPECT_EQ(eq.Check(5), 0);
  EXPECT_EQ(eq.m_error, 0);
  EXPECT_EQ(eq.Check(1), kErrEmpty);
  EXPECT_EQ(eq.m_error, kErrEmpty);
}

}  // namespace
