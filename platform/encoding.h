// Text conversion between the program's code page 936 (GBK), UTF-8 (GTK's
// text) and UTF-16 (the texts of templates and string tables), with iconv.
//
// Conversion never drops a character. A character that GBK cannot hold
// becomes the full-width question mark (bytes A3 BF), so it still reaches the
// engine as bytes from 0x80 up, which the engine rejects as illegal; a byte
// sequence that is not GBK becomes U+FFFD in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace afx::encoding {

std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::string Utf16ToGbk(std::u16string_view utf16);

}  // namespace afx::encoding
