#include "solver/decimal.h"

#include <cstring>
#include <limits>
#include <vector>

namespace varnex {

void AppendDecimal(int64_t v, std::string* out) {
  char buffer[24];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
  out->append(buffer, written.ptr);
}

void AppendDecimal(const BigInt& v, std::string* out) {
  if (v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max()) {
    AppendDecimal(static_cast<int64_t>(v), out);
    return;
  }
  // Chunks of 18 digits, least significant first, then written out from the
  // most significant one.
  constexpr uint64_t kChunk = 1000000000000000000ULL;
  BigInt rest = v;
  if (rest.sign() < 0) {
    out->push_back('-');
    rest = -rest;
  }
  // Beyond 64 bits: rare, so a vector of chunks is good enough.
  std::vector<uint64_t> chunks;
  while (rest != 0) {
    chunks.push_back(static_cast<uint64_t>(rest % kChunk));
    rest /= kChunk;
  }
  const size_t count = chunks.size();
  char buffer[24];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, chunks[count - 1]);
  out->append(buffer, written.ptr);
  for (size_t i = count - 1; i-- > 0;) {
    written = std::to_chars(buffer, buffer + sizeof buffer, chunks[i]);
    out->append(size_t(18 - (written.ptr - buffer)), '0');
    out->append(buffer, written.ptr);
  }
}

std::string Decimal(const BigInt& v) {
  std::string out;
  AppendDecimal(v, &out);
  return out;
}

bool WriteDecimal(const BigInt& v, char* out, size_t size) {
  const std::string text = Decimal(v);
  if (text.size() + 1 > size) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace varnex
