// Links, ratio table and step values: the first phase of the search.
//
// In H2+O2=H2O, H links H2 with H2O (ratio 2 : 2) and O links O2 with H2O
// (1 : 2); after the table is made consistent the start values (2, 1, 2)
// already balance.
#include "engine/search.h"

namespace varnex {

namespace {

// a * b, or false when it exceeds the weights the search can work with.
bool MulWeight(int64_t a, int64_t b, int64_t* out) {
  return !__builtin_mul_overflow(a, b, out) && *out <= kMaxLinkWeight;
}

}  // namespace

void BuildLinks(const CChemEquation& eq, int reactants, int terms, int elements, LinkTable* links) {
  LinkTable& L = *links;
  L.reactants = reactants;
  L.terms = terms;
  L.elements = elements;
  L.usable = true;
  for (int t = 0; t < terms; ++t) {
    L.addvalue[t] = 1;
    L.linked[t] = false;
    for (int u = 0; u < terms; ++u) {
      L.reactantWeight[t][u] = 0;
      L.productWeight[t][u] = 0;
    }
  }

  // An element in exactly one reactant and one product links the two; when
  // several elements link the same pair, the last one's ratio stands.
  for (int e = 0; e < elements; ++e) {
    int pre = -1, after = -1, inReactants = 0, inProducts = 0;
    for (int t = 0; t < terms; ++t) {
      if (eq.m_matrix[t][e] <= 0) continue;
      if (t < reactants) {
        ++inReactants;
        pre = t;
      } else {
        ++inProducts;
        after = t;
      }
    }
    if (inReactants != 1 || inProducts != 1) continue;
    L.linked[after] = true;
    L.reactantWeight[pre][after] = eq.m_matrix[after][e];
    L.productWeight[pre][after] = eq.m_matrix[pre][e];
  }

  // Each reactant gets one weight across all its pairs.
  for (int r = 0; r < reactants; ++r) {
    int64_t lcm = 1;
    for (int p = reactants; p < terms; ++p) {
      int64_t& rw = L.reactantWeight[r][p];
      if (rw == 0) continue;
      CChemEquation::ReducePair(rw, L.productWeight[r][p], &rw, &L.productWeight[r][p]);
      lcm = CChemEquation::Lcm(lcm, rw);
      if (lcm < 0 || lcm > kMaxLinkWeight) {
        L.usable = false;
        return;
      }
    }
    for (int p = reactants; p < terms; ++p) {
      int64_t& rw = L.reactantWeight[r][p];
      if (rw == 0) continue;
      if (!MulWeight(lcm / rw, L.productWeight[r][p], &L.productWeight[r][p])) {
        L.usable = false;
        return;
      }
      rw = lcm;
    }
  }
  // Then each product gets one weight across all its pairs.
  for (int p = reactants; p < terms; ++p) {
    int64_t lcm = 1;
    for (int r = 0; r < reactants; ++r) {
      if (L.reactantWeight[r][p] == 0) continue;
      lcm = CChemEquation::Lcm(lcm, L.productWeight[r][p]);
      if (lcm < 0 || lcm > kMaxLinkWeight) {
        L.usable = false;
        return;
      }
    }
    for (int r = 0; r < reactants; ++r) {
      int64_t& rw = L.reactantWeight[r][p];
      if (rw == 0) continue;
      if (!MulWeight(lcm / L.productWeight[r][p], rw, &rw)) {
        L.usable = false;
        return;
      }
      L.productWeight[r][p] = lcm;
    }
  }

  // Step values: the last pair that touches a term decides.
  for (int r = 0; r < reactants; ++r) {
    for (int p = reactants; p < terms; ++p) {
      if (L.reactantWeight[r][p] == 0) continue;
      L.addvalue[r] = L.reactantWeight[r][p];
      L.addvalue[p] = L.productWeight[r][p];
    }
  }
}

}  // namespace varnex
