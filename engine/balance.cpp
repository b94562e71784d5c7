#include "engine/balance.h"

#include <algorithm>
#include <memory>

#include "engine/chem_equation.h"

namespace varnex {

// The record's tables take tens of kilobytes; they live on the heap, once.
Balancer::Balancer() : m_record(std::make_unique<CChemEquation>()) {}

Balancer::~Balancer() = default;

void ResetRecord(CChemEquation* record) {
  CChemEquation& r = *record;
  int elements = 0;
  while (elements < kMaxElements && r.m_elements[elements].used == 1) {
    r.m_elements[elements] = AtomEntry{};
    ++elements;
  }
  const int rows = r.m_termCount < kMaxTerms ? r.m_termCount : kMaxTerms;
  for (int t = 0; t < kMaxTerms; ++t) {
    for (int a = 0; a < kMaxAtoms && r.m_atoms[t][a].used == 1; ++a) {
      r.m_atoms[t][a] = AtomEntry{{0}, -1, 0};
    }
    for (int a = 0; a < kMaxAtoms && r.m_merged[t][a].used == 1; ++a)
      r.m_merged[t][a] = AtomEntry{};
    if (t < rows) std::fill_n(r.m_matrix[t], elements, -1);
  }
  r.m_termCount = 0;
  r.m_elementCount = 0;
  r.m_error = 0;
  r.m_text = "";
  r.m_textLength = 0;
  r.m_input[0] = '\0';
  r.m_result[0] = '\0';
}

const EngineAnswer& Balancer::Balance(std::string_view bytes) {
  // A record serves one equation: start each from the constructed state.
  CChemEquation* record = m_record.get();
  ResetRecord(record);
  // An empty view may carry a null pointer; the engine gets a real one.
  record->SetEquation(bytes.empty() ? "" : bytes.data(), bytes.size());
  record->Balance();

  m_answer.code = record->m_error;
  m_answer.terms = 0;
  m_answer.result = {};
  if (record->m_error != kOk) return m_answer;
  m_answer.result = record->GetResult();
  m_answer.terms = record->m_termCount;
  for (int t = 0; t < record->m_termCount; ++t) {
    const char* text = record->m_coefficientText[t];
    m_answer.coefficientTexts[t] = text;
    BigInt& c = m_answer.coefficients[t];
    c = 0;
    const bool negative = *text == '-';
    for (const char* p = text + (negative ? 1 : 0); *p != '\0'; ++p) c = c * 10 + (*p - '0');
    if (negative) c = -c;
  }
  return m_answer;
}

}  // namespace varnex
