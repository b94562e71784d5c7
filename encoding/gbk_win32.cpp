// Code page 936 to and from UTF-16 with the Windows API, for Windows.
//
// The API is asked one character at a time, so that a byte or a character it
// cannot convert is replaced by the same rule as on Linux rather than by the
// API's own default character.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "encoding/encoding.h"

namespace varnex::encoding {
namespace {

constexpr UINT kCp936 = 936;

bool IsLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

}  // namespace

std::u16string GbkToUtf16(std::string_view gbk) {
  std::u16string out;
  out.reserve(gbk.size());
  size_t i = 0;
  while (i < gbk.size()) {
    auto b = static_cast<unsigned char>(gbk[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    // 0x80 alone is the euro sign; a lead byte takes one trail byte.
    int size =
        IsLeadByte(b) && i + 1 < gbk.size() && IsTrailByte(static_cast<unsigned char>(gbk[i + 1]))
            ? 2
            : 1;
    wchar_t unit[2];
    int n = 0;
    if (b == 0x80 || size == 2) {
      n = MultiByteToWideChar(kCp936, MB_ERR_INVALID_CHARS, gbk.data() + i, size, unit, 2);
    }
    if (n == 1) {
      out += static_cast<char16_t>(unit[0]);
      i += size;
    } else {
      out += u'\xFFFD';
      ++i;  // the next byte is read afresh
    }
  }
  return out;
}

std::string Utf16ToGbk(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size() * 2);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char16_t c = utf16[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // A surrogate pair is one character; GBK holds none of them.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] < 0xE000) {
      ++i;
      out += "\xA3\xBF";
      continue;
    }
    wchar_t unit = static_cast<wchar_t>(c);
    char bytes[4];
    BOOL usedDefault = FALSE;
    int n = c >= 0xD800 && c < 0xE000
                ? 0
                : WideCharToMultiByte(kCp936, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes, sizeof bytes,
                                      nullptr, &usedDefault);
    if (n > 0 && !usedDefault) {
      out.append(bytes, n);
    } else {
      out += "\xA3\xBF";  // U+FF1F
    }
  }
  return out;
}

}  // namespace varnex::encoding
