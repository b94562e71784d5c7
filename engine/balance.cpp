#include "engine/balance.h"

#include <memory>

#include "engine/chem_equation.h"

namespace varnex {

// The record's tables take tens of kilobytes; they live on the heap, once.
Balancer::Balancer() : m_record(std::make_unique<CChemEquation>()) {}

Balancer::~Balancer() = default;

const EngineAnswer& Balancer::Balance(std::string_view bytes) {
  // A record serves one equation: start each from a new one.
  CChemEquation* record = m_record.get();
  std::destroy_at(record);
  std::construct_at(record);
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
