#include "engine/balance.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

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

namespace {

// Arithmetic modulo the prime 2^31 - 1, reduced by folding the high bits
// onto the low ones: no division.
constexpr uint64_t kPrime = (uint64_t(1) << 31) - 1;

uint64_t Reduce(uint64_t x) {  // x < 2^63
  x = (x & kPrime) + (x >> 31);
  x = (x & kPrime) + (x >> 31);
  return x >= kPrime ? x - kPrime : x;
}

}  // namespace

bool Balancer::OneDimensional() const {
  if (m_answer.code != kOk) return false;
  const CChemEquation& r = *m_record;
  const int terms = r.m_termCount;
  const int elements = r.m_elementCount;
  // A balancing exists, so the rank of the matrix is at most terms - 1, and
  // its rank modulo a prime is at most its rank over the rationals: a rank
  // of terms - 1 modulo the prime leaves a null space of one line. The rows
  // are the terms; their signs (the side) change no rank.
  uint64_t m[kMaxTerms][kMaxElements];
  for (int t = 0; t < terms; ++t) {
    for (int e = 0; e < elements; ++e) m[t][e] = uint64_t(r.m_matrix[t][e]);
  }
  int rank = 0;
  for (int col = 0; col < elements && rank < terms - 1; ++col) {
    int pivot = rank;
    while (pivot < terms && m[pivot][col] == 0) ++pivot;
    if (pivot == terms) continue;
    if (pivot != rank) std::swap_ranges(m[rank] + col, m[rank] + elements, m[pivot] + col);
    // Each row below becomes lead * row - factor * pivot row: no inverse is
    // needed, and multiplying a row by lead (not 0 modulo the prime) keeps the rank.
    const uint64_t lead = m[rank][col];
    for (int t = rank + 1; t < terms; ++t) {
      const uint64_t factor = m[t][col];
      if (factor == 0) continue;
      for (int c = col + 1; c < elements; ++c) {
        m[t][c] = Reduce(m[t][c] * lead + (kPrime - m[rank][c]) * factor);
      }
      m[t][col] = 0;
    }
    ++rank;
  }
  return terms >= 1 && rank == terms - 1;
}

}  // namespace varnex
