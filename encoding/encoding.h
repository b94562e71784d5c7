// Text conversion between code page 936 (GBK, the 8-bit text of the engine
// and the dialog program), UTF-8 (the command line, GTK, the web) and UTF-16
// (dialog templates, string tables, Windows controls). Every front end
// converts through these functions.
//
// Code page 936 is GBK as Windows defines it: byte 0x80 alone is the euro
// sign (iconv's "GBK" lacks it). The GBK side is converted by iconv on Linux
// and by the Windows API on Windows; the UTF-8 side is our own, so both
// builds give the same bytes.
//
// Conversion never throws and never drops a character:
// - a character that GBK cannot hold becomes the full-width question mark
//   "？" (bytes A3 BF), so it still reaches the engine as bytes from 0x80 up,
//   which the engine rejects as illegal;
// - bytes that are not valid in the source encoding become U+FFFD, one per
//   malformed UTF-8 sequence, per lone surrogate, or per GBK byte that does
//   not start a character (the bytes after it are read afresh).
#pragma once

#include <string>
#include <string_view>

namespace varnex::encoding {

std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);
std::u16string GbkToUtf16(std::string_view gbk);
std::string Utf16ToGbk(std::u16string_view utf16);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace varnex::encoding
