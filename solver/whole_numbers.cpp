#include "solver/whole_numbers.h"

namespace varnex {

BigInt GcdOf(BigInt a, BigInt b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  for (;;) {
    if (a < b) a.swap(b);
    if (b == 0) return a;
    if (b.backend().size() == 1) {
      // One word: finish in machine arithmetic.
      uint64_t x = static_cast<uint64_t>(a % b), y = static_cast<uint64_t>(b);
      while (x != 0) {
        const uint64_t t = y % x;
        y = x;
        x = t;
      }
      return BigInt(y);
    }
    // Boost's own gcd is binary and never divides: reduce the longer number
    // first, which is cheap, and leave it numbers of one length.
    if (a.backend().size() <= b.backend().size() + 1) return gcd(a, b);
    a %= b;
  }
}

}  // namespace varnex
