// Keys of the per-thread memos that keep what a term's formula gives: a hash
// of the term as read, and whether a kept entry's atoms are the term's.
#pragma once

#include <cstdint>
#include <string_view>

#include "notation/reading.h"

namespace varnex::chemistry {

// FNV-1a over the values mixed in.
class KeyHash {
 public:
  void Mix(uint64_t v) {
    m_hash ^= v;
    m_hash *= 1099511628211u;
  }
  void Mix(std::string_view text) {
    for (char c : text) Mix(uint64_t(uint8_t(c)));
  }
  uint64_t value() const { return m_hash; }

 private:
  uint64_t m_hash = 14695981039346656037u;
};

// Whether kept, a list of element counts, holds the term's atoms in order.
template <class Atoms>
bool SameAtoms(const Atoms& kept, const notation::Reading& r, const notation::Term& t) {
  if (kept.size() != t.atomsEnd - t.atomsBegin) return false;
  for (size_t k = 0; k < kept.size(); ++k) {
    const notation::ElementCount& a = r.atoms[t.atomsBegin + k];
    if (kept[k].element != a.element || kept[k].count != a.count) return false;
  }
  return true;
}

}  // namespace varnex::chemistry
