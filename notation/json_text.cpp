#include "notation/json_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace varnex::notation {
namespace {

// Bytes copied as they are: printable ASCII but '"' and '\\'. Built at
// compile time, so nothing runs at start-up.
constexpr auto kPlain = [] {
  struct Table {
    bool plain[256] = {};
  } t;
  for (int c = 0x20; c < 0x80; ++c) t.plain[c] = c != '"' && c != '\\';
  return t;
}();

bool Continuation(unsigned char c, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return c >= low && c <= high;
}

// The UTF-8 sequence starting at p (a byte from 0x80 up): its length when it
// is a whole, well-formed character, else minus the number of bytes to
// replace by one U+FFFD (the lead and the continuations accepted after it).
int Utf8Sequence(const unsigned char* p, const unsigned char* end) {
  const unsigned char lead = *p;
  int length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  int n = 1;
  for (; n < length; ++n) {
    if (p + n == end) return -n;
    if (!(n == 1 ? Continuation(p[n], low, high) : Continuation(p[n]))) return -n;
  }
  return length;
}

void AppendEscape(unsigned char c, std::string* out) {
  char escape[6] = {'\\', 0, 0, 0, 0, 0};
  size_t size = 2;
  switch (c) {
    case '"':
      escape[1] = '"';
      break;
    case '\\':
      escape[1] = '\\';
      break;
    case '\b':
      escape[1] = 'b';
      break;
    case '\t':
      escape[1] = 't';
      break;
    case '\n':
      escape[1] = 'n';
      break;
    case '\f':
      escape[1] = 'f';
      break;
    case '\r':
      escape[1] = 'r';
      break;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      escape[1] = 'u';
      escape[2] = '0';
      escape[3] = '0';
      escape[4] = kHex[c >> 4];
      escape[5] = kHex[c & 15];
      size = 6;
    }
  }
  out->append(escape, size);
}

// The number of bytes from p on, up to end, that are copied as they are,
// eight at a time: a word is passed over whole when none of its bytes is a
// control character, '"', '\\' or from 0x80 up.
size_t PlainRun(const unsigned char* p, const unsigned char* end) {
  const unsigned char* q = p;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    // A byte's high bit is set where the byte is zero, for the lowest zero
    // byte of v exactly (a borrow only reaches the bytes above it).
    const auto zero = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    while (end - q >= 8) {
      uint64_t w;
      std::memcpy(&w, q, 8);
      const uint64_t flagged =
          (w | ((w - kOnes * 0x20) & ~w) | zero(w ^ (kOnes * '"')) | zero(w ^ (kOnes * '\\'))) &
          kHigh;
      if (flagged != 0) return size_t(q - p) + size_t(std::countr_zero(flagged) / 8);
      q += 8;
    }
  }
  while (q != end && kPlain.plain[*q]) ++q;
  return size_t(q - p);
}

// A well-formed character of two or three bytes whose second byte may be any
// continuation byte (not U+0800 to U+0FFF nor the surrogates): its length,
// else 0. Chinese text and the subscripts and signs of formulas are these.
int CommonSequence(const unsigned char* p, const unsigned char* end) {
  const unsigned char lead = *p;
  if (lead >= 0xC2 && lead <= 0xDF) {
    return end - p >= 2 && (p[1] & 0xC0) == 0x80 ? 2 : 0;
  }
  if (lead >= 0xE1 && lead <= 0xEF && lead != 0xED) {
    return end - p >= 3 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 ? 3 : 0;
  }
  return 0;
}

// The number of bytes from p on that need no escape nor replacement.
size_t CleanRun(const unsigned char* p, const unsigned char* end) {
  const unsigned char* q = p;
  while (q != end) {
    q += PlainRun(q, end);
    if (q == end || *q < 0x80) break;
    const int sequence = CommonSequence(q, end);
    if (sequence == 0) break;
    q += sequence;
  }
  return size_t(q - p);
}

}  // namespace

void AppendJsonChars(std::string_view s, std::string* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const unsigned char* const end = p + s.size();
  const unsigned char* run = p;  // the start of the bytes not yet appended
  p += PlainRun(p, end);
  if (p == end) {
    // The common string: nothing to escape or check.
    out->append(s);
    return;
  }
  while (p != end) {
    if (kPlain.plain[*p]) {
      p += PlainRun(p, end);
      continue;
    }
    int sequence = 0;
    if (*p >= 0x80) {
      sequence = CommonSequence(p, end);
      if (sequence == 0) sequence = Utf8Sequence(p, end);
      if (sequence > 0) {
        p += sequence;
        continue;
      }
    }
    out->append(reinterpret_cast<const char*>(run), size_t(p - run));
    if (sequence < 0) {
      out->append("\xEF\xBF\xBD");
      p -= sequence;
    } else {
      AppendEscape(*p, out);
      ++p;
    }
    run = p;
  }
  out->append(reinterpret_cast<const char*>(run), size_t(p - run));
}

void AppendJsonString(std::string_view s, std::string* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  if (CleanRun(p, p + s.size()) == s.size()) {
    // The common string, written in one step: its bytes between quotes.
    const size_t at = out->size();
    out->append(s.size() + 2, '"');
    if (!s.empty()) std::memcpy(out->data() + at + 1, s.data(), s.size());
    return;
  }
  // Room grown at least twofold: a standard library may reserve exactly what
  // is asked (libc++ does), and then each string would copy the text so far.
  if (const size_t need = out->size() + s.size() + 2; need > out->capacity()) {
    out->reserve(std::max(need, 2 * out->capacity()));
  }
  out->push_back('"');
  AppendJsonChars(s, out);
  out->push_back('"');
}

}  // namespace varnex::notation
