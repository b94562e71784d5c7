// The error messages that varnex-cli prints, as UTF-8.
//
// Chinese texts are the engine's own GBK messages converted to UTF-8;
// English texts are a table of our own with the same meanings.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "notation/json_answer.h"

namespace varnex::cli {

using Language = notation::Language;

// Every message of one language, converted once so that printing costs nothing.
class Messages {
 public:
  explicit Messages(Language language);

  // The message of an error code; "" for 0 and for every code without a message.
  std::string_view Text(int code) const;

 private:
  std::vector<std::pair<int, std::string>> m_texts;
};

}  // namespace varnex::cli
