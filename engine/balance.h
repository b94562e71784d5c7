// The one way into the engine for every caller that balances text, but the
// dialog (which runs CChemEquation itself): the bytes go in; the code, the
// coefficients and the result text come out. Nothing outside engine/ reads
// the record's tables.
//
//   varnex::Balancer balancer;
//   const varnex::EngineAnswer& a = balancer.Balance("H2+O2=H2O");
//   // a.code 0, a.result "2H2+O2=2H2O", a.terms 3, a.coefficients 2, 1, 2
#pragma once

#include <memory>
#include <string_view>

#include "engine/limits.h"
#include "solver/exact_number.h"

class CChemEquation;

namespace varnex {

struct EngineAnswer {
  // 0 when balanced, else the engine's error code.
  int code = kOk;
  // Code 0: the balanced equation as GetResult writes it; else empty.
  std::string_view result;
  // Code 0: the number of terms; else 0.
  int terms = 0;
  // Rows 0 to terms - 1: each term's coefficient, in the order typed (1
  // included), as a number and in decimal.
  BigInt coefficients[kMaxTerms];
  std::string_view coefficientTexts[kMaxTerms];
};

// One engine record, used again for every equation: each Balance starts from
// the record returned to its constructed state (ResetRecord), so lines after
// the first allocate nothing on the search's common path. One Balancer serves one
// thread at a time.
class Balancer {
 public:
  Balancer();
  ~Balancer();
  Balancer(const Balancer&) = delete;
  Balancer& operator=(const Balancer&) = delete;

  // Balances the bytes as they are: NUL bytes and bytes from 0x80 up reach the
  // engine unchanged. The answer stays valid until the next call.
  const EngineAnswer& Balance(std::string_view bytes);

  // After a Balance that answered code 0: true when every balancing is a
  // multiple of the answer (one independent balancing); false when there may
  // be several, which the caller settles exactly. Costs a few hundred
  // instructions on the engine's matrix; Balance itself does not pay it.
  bool OneDimensional() const;

 private:
  std::unique_ptr<CChemEquation> m_record;
  EngineAnswer m_answer;
};

// Returns a record that has run Balance once to the state its constructor
// leaves, for every table and count the pipeline reads before writing:
// m_atoms, m_merged, m_elements, m_matrix, the counts, the error and the
// empty input and result. It writes only the entries the last equation
// wrote (a few hundred bytes for an ordinary one), where the constructor
// clears 34 KB. Each list is a prefix of entries marked used, and
// BuildMatrix writes rows 0 to m_termCount - 1, columns 0 to the number of
// elements - 1, so both are found from the record itself.
void ResetRecord(CChemEquation* record);

}  // namespace varnex
