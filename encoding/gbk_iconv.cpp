// Code page 936 to and from UTF-16 with iconv, for Linux.
#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "encoding/encoding.h"

namespace varnex::encoding {
namespace {

// Code page 936 as iconv names it; "GBK" would reject 0x80, the euro sign.
constexpr const char* kCp936 = "CP936";
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv descriptor, closed on every way out.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
    if (m_cd == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(m_cd); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts size bytes at data; where iconv meets a sequence it cannot
  // convert, appends replacement and skips skip(rest, left) bytes.
  template <typename Skip>
  std::string Run(const char* data, size_t size, std::string_view replacement, Skip skip) {
    std::string out;
    char buffer[256];
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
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
    return out;
  }

 private:
  iconv_t m_cd;
};

// Bytes of the UTF-16 character at p: a surrogate pair is one character.
size_t Utf16CharBytes(const char* p, size_t left) {
  char16_t unit[2] = {0, 0};
  std::memcpy(unit, p, std::min(left, sizeof unit));
  bool pair = left >= sizeof unit && unit[0] >= 0xD800 && unit[0] < 0xDC00 && unit[1] >= 0xDC00 &&
              unit[1] < 0xE000;
  return pair ? 2 * sizeof(char16_t) : sizeof(char16_t);
}

constexpr std::string_view kGbkReplacement = "\xA3\xBF";  // U+FF1F
constexpr char16_t kUtf16Replacement[] = {0xFFFD};

}  // namespace

std::u16string GbkToUtf16(std::string_view gbk) {
  std::string bytes = Converter(kUtf16, kCp936)
                          .Run(gbk.data(), gbk.size(),
                               std::string_view(reinterpret_cast<const char*>(kUtf16Replacement),
                                                sizeof kUtf16Replacement),
                               [](const char*, size_t) { return size_t{1}; });
  std::u16string out(bytes.size() / sizeof(char16_t), u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
  return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  return Converter(kCp936, kUtf16)
      .Run(reinterpret_cast<const char*>(utf16.data()), utf16.size() * sizeof(char16_t),
           kGbkReplacement, Utf16CharBytes);
}

}  // namespace varnex::encoding
