// The engine's front door: the code, the coefficients as numbers and text,
// and the result text, from one record used again line after line.
#include "engine/balance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/chem_equation.h"
#include "solver/rank.h"
#include "tests/support/equation_generator.h"
#include "tests/support/known_equations.h"

namespace varnex {
namespace {

std::vector<std::string> Coefficients(const EngineAnswer& a) {
  std::vector<std::string> out;
  for (int t = 0; t < a.terms; ++t) {
    EXPECT_EQ(a.coefficients[t].str(), a.coefficientTexts[t]) << t;
    out.emplace_back(a.coefficientTexts[t]);
  }
  return out;
}

TEST(Balance, CodeCoefficientsAndResult) {
  static const struct {
    std::string text;
    int code;
    const char* result;
    std::vector<std::string> coefficients;
  } cases[] = {
      {"H2+O2=H2O", kOk, "2H2+O2=2H2O", {"2", "1", "2"}},
      {"Ca(OH)2+HCl=CaCl2+H2O", kOk, "Ca(OH)2+2HCl=CaCl2+2H2O", {"1", "2", "1", "2"}},
      // Empty pieces are no terms.
      {"H2++O2=H2O", kOk, "2H2+O2=2H2O", {"2", "1", "2"}},
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O",
       kOk,
       "2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O",
       {"2", "16", "2", "2", "5", "8"}},
      // Beyond the band search: the exact answer, coefficients above 600.
      {"C300H602+O2=CO2+H2O", kOk, "2C300H602+901O2=600CO2+602H2O", {"2", "901", "600", "602"}},
      {"", kErrEmpty, "", {}},
      {std::string("H2\0O=H2O", 8), kErrIllegalChar, "", {}},
      {"H2O=H2O2", kErrUnbalanceable, "", {}},
      {"H10000=H", kErrNumberTooLarge, "", {}},
  };
  Balancer balancer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const EngineAnswer& a = balancer.Balance(c.text);
    EXPECT_EQ(a.code, c.code);
    EXPECT_EQ(a.result, c.result);
    EXPECT_EQ(Coefficients(a), c.coefficients);
  }
}

// One record used again gives on every line what a fresh record gives:
// nothing of one equation (an error code, a table row, a longer result)
// stays for the next.
TEST(Balance, ReusedRecordAnswersAsAFreshOne) {
  std::vector<std::string> texts;
  for (const auto& k : known::kBalanced) texts.push_back(k.input);
  generated::EquationGenerator generator(19);
  for (int i = 0; i < 300; ++i) {
    texts.push_back(i % 3 ? generator.Balanceable() : generator.Arbitrary());
  }
  Balancer balancer;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    auto fresh = std::make_unique<CChemEquation>();
    fresh->SetEquation(text.c_str(), text.size());
    fresh->Balance();
    const EngineAnswer& a = balancer.Balance(text);
    ASSERT_EQ(a.code, fresh->m_error);
    if (a.code != kOk) {
      EXPECT_EQ(a.terms, 0);
      continue;
    }
    EXPECT_EQ(a.result, fresh->GetResult());
    // The result writes each coefficient above 1 in front of its term.
    std::string written;
    for (int t = 0; t < a.terms; ++t) {
      if (t > 0) written += ',';
      if (a.coefficients[t] != 1) written += a.coefficientTexts[t];
    }
    std::string fromResult;
    bool atTerm = true;
    for (char ch : a.result) {
      if (ch == '+' || ch == '=') {
        fromResult += ',';
        atTerm = true;
      } else if (atTerm && ch >= '0' && ch <= '9') {
        fromResult += ch;
      } else {
        atTerm = false;
      }
    }
    EXPECT_EQ(written, fromResult);
  }
}

bool SameEntry(const AtomEntry& a, const AtomEntry& b) {
  return std::memcmp(a.symbol, b.symbol, sizeof a.symbol) == 0 && a.count == b.count &&
         a.used == b.used;
}

// ResetRecord restores exactly what the constructor sets, after equations
// that stop at every stage: each table entry, the counts and the texts.
TEST(Balance, ResetRecordLeavesTheConstructedState) {
  std::vector<std::string> texts = {
      "KMnO4+HCl=KCl+MnCl2+Cl2+H2O",  // six terms, five elements
      "Fe4(Fe(CN)6)3+H2=Fe+HCN",      // brackets
      "C300H602+O2=CO2+H2O",          // the exact answer
      "H2O=H2O2",                     // no balancing (code 10)
      "H2+O2=H2O+Na",                 // an element on one side only (code 8)
      "H0+O2=H2O",                    // a zero count
      "H10000=H",                     // a number too large (brackets stage)
      "h2+O2=H2O",                    // letter case (check stage 1)
      "",
  };
  std::string many;  // 20 terms, the most the tables hold
  for (int t = 0; t < 19; ++t) many += "Ab" + std::to_string(t + 2) + "+";
  texts.push_back(many.substr(0, many.size() - 1) + "=Ab");
  generated::EquationGenerator generator(7);
  for (int i = 0; i < 100; ++i) texts.push_back(generator.Balanceable());
  const auto fresh = std::make_unique<CChemEquation>();
  const auto used = std::make_unique<CChemEquation>();
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    used->SetEquation(text.c_str(), text.size());
    used->Balance();
    ResetRecord(used.get());
    for (int t = 0; t < kMaxTerms; ++t) {
      for (int a = 0; a < kMaxAtoms; ++a) {
        ASSERT_TRUE(SameEntry(used->m_atoms[t][a], fresh->m_atoms[t][a])) << t << " " << a;
        ASSERT_TRUE(SameEntry(used->m_merged[t][a], fresh->m_merged[t][a])) << t << " " << a;
      }
      for (int e = 0; e < kMaxElements; ++e) {
        ASSERT_EQ(used->m_matrix[t][e], fresh->m_matrix[t][e]) << t << " " << e;
      }
    }
    for (int e = 0; e < kMaxElements; ++e) {
      ASSERT_TRUE(SameEntry(used->m_elements[e], fresh->m_elements[e])) << e;
    }
    EXPECT_EQ(used->m_termCount, 0);
    EXPECT_EQ(used->m_elementCount, 0);
    EXPECT_EQ(used->m_error, 0);
    EXPECT_STREQ(used->m_input, "");
    EXPECT_STREQ(used->GetResult(), "");
  }
}

// One independent balancing or several, as the exact rank of the record's
// matrix counts them: on equations of each kind, with counts whose products
// outgrow machine words, and on random ones.
TEST(Balance, OneDimensionalAsTheExactRankSays) {
  static const struct {
    const char* text;
    bool one;
  } cases[] = {
      {"H2+O2=H2O", true},
      {"KMnO4+HCl=KCl+MnCl2+Cl2+H2O", true},
      {"C300H602+O2=CO2+H2O", true},
      {"C9999H9998O9997+O2=CO2+H2O", true},
      {"C+O2=CO+CO2", false},
      {"H2+O2=H2O+H2O2", false},
      {"Fe+O2=FeO+Fe2O3+Fe3O4", false},
  };
  Balancer balancer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(balancer.Balance(c.text).code, kOk);
    EXPECT_EQ(balancer.OneDimensional(), c.one);
  }
  EXPECT_EQ(balancer.Balance("H2O=H2O2").code, kErrUnbalanceable);
  EXPECT_FALSE(balancer.OneDimensional());

  generated::EquationGenerator generator(23);
  for (int i = 0; i < 300; ++i) {
    const std::string text = generator.Balanceable();
    if (balancer.Balance(text).code != kOk) continue;
    SCOPED_TRACE(text);
    auto record = std::make_unique<CChemEquation>();
    record->SetEquation(text.c_str(), text.size());
    record->Balance();
    Composition c;
    c.terms = record->m_termCount;
    c.elements = record->m_elementCount;
    for (int e = 0; e < c.elements; ++e) {
      for (int t = 0; t < c.terms; ++t) c.counts.push_back(record->m_matrix[t][e]);
    }
    EXPECT_EQ(balancer.OneDimensional(), NullSpaceDimension(c) == 1);
  }
}

}  // namespace
}  // namespace varnex
