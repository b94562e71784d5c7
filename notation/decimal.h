// Whole numbers of any size in decimal. Boost's own str() trips a false
// -Wrestrict warning of GCC 12 when inlined.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/exact_number.h"

namespace varnex::notation {

inline std::string Decimal(BigInt v) {
  const bool negative = v.sign() < 0;
  if (negative) v = -v;
  // Chunks of 18 digits, least significant first.
  const BigInt chunk = BigInt(1000000000000000000LL);
  std::vector<uint64_t> parts;
  do {
    parts.push_back(static_cast<uint64_t>(v % chunk));
    v /= chunk;
  } while (v != 0);
  std::string out = negative ? "-" : "";
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(parts.back()));
  out += buffer;
  for (size_t i = parts.size() - 1; i-- > 0;) {
    std::snprintf(buffer, sizeof buffer, "%018llu", static_cast<unsigned long long>(parts[i]));
    out += buffer;
  }
  return out;
}

}  // namespace varnex::notation
