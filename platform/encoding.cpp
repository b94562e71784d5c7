#include "platform/encoding.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace afx::encoding {
namespace {

// Code page 936 as iconv names it; unlike "GBK" it also maps 0x80 to the euro sign.
constexpr const char* kGbk = "CP936";
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Bytes that make up the one UTF-8 character at p: the lead byte and the
// continuation bytes that follow it, as many as the lead byte announces.
size_t Utf8SequenceLength(const char* p, size_t left) {
  auto lead = static_cast<unsigned char>(p[0]);
  size_t want = lead >= 0xC2 && lead < 0xE0   ? 2
                : lead >= 0xE0 && lead < 0xF0 ? 3
                : lead >= 0xF0 && lead < 0xF5 ? 4
                                              : 1;
  size_t n = 1;
  while (n < want && n < left && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Bytes of the UTF-16 character at p: a surrogate pair is one character.
size_t Utf16SequenceLength(const char* p, size_t left) {
  char16_t unit[2] = {0, 0};
  std::memcpy(unit, p, std::min(left, sizeof unit));
  bool pair = left >= sizeof unit && unit[0] >= 0xD800 && unit[0] < 0xDC00 && unit[1] >= 0xDC00 &&
              unit[1] < 0xE000;
  return pair ? 2 * sizeof(char16_t) : sizeof(char16_t);
}

// Converts input; at an input sequence iconv cannot convert, writes
// replacement and skips skip(rest of input) bytes.
template <typename Skip>
std::string Convert(const char* to, const char* from, const char* data, size_t size,
                    std::string_view replacement, Skip skip) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
  }
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(data);
  size_t inLeft = size;
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    int error = errno;  // before anything else can change it
    out.append(buffer, outPtr);
    if (rc != static_cast<size_t>(-1)) break;
    if (error == E2BIG) continue;
    // EILSEQ: a character the target cannot hold or a malformed sequence;
    // EINVAL: a sequence cut off at the end.
    size_t n = error == EINVAL ? inLeft : std::min(inLeft, skip(in, inLeft));
    out.append(replacement);
    in += n;
    inLeft -= n;
  }
  iconv_close(cd);
  return out;
}

constexpr std::string_view kGbkReplacement = "\xA3\xBF";       // U+FF1F in GBK
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  return Convert(kGbk, "UTF-8", utf8.data(), utf8.size(), kGbkReplacement, Utf8SequenceLength);
}

std::string GbkToUtf8(std::string_view gbk) {
  return Convert("UTF-8", kGbk, gbk.data(), gbk.size(), kUtf8Replacement,
                 [](const char*, size_t) { return size_t{1}; });
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  return Convert("UTF-8", kUtf16, reinterpret_cast<const char*>(utf16.data()),
                 utf16.size() * sizeof(char16_t), kUtf8Replacement, Utf16SequenceLength);
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  return Convert(kGbk, kUtf16, reinterpret_cast<const char*>(utf16.data()),
                 utf16.size() * sizeof(char16_t), kGbkReplacement, Utf16SequenceLength);
}

}  // namespace afx::encoding
