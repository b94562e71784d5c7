// The error messages that varnex-cli prints, as UTF-8.
//
// Chinese texts are the engine's own GBK messages converted with iconv;
// English texts are a table of our own with the same meanings.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "notation/json_answer.h"

namespace varnex::cli {

using Language = notation::Language;

// Converts GBK (code page 936) bytes to UTF-8 with iconv. Throws
// std::invalid_argument when the bytes are not GBK and std::runtime_error when
// the C library has no GBK converter.
std::string GbkToUtf8(std::string_view gbk);

// Every message of one language, converted once so that printing costs nothing.
class Messages {
 public:
  // Throws what GbkToUtf8 throws.
  explicit Messages(Language language);

  // The message of an error code; "" for 0 and for every code without a message.
  std::string_view Text(int code) const;

 private:
  std::vector<std::pair<int, std::string>> m_texts;
};

}  // namespace varnex::cli
