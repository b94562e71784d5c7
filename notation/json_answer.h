// The answer of one equation as the JSON object that varnex-cli --json prints
// and the web page shows; the fields are listed in README.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/answer.h"
#include "notation/answer_text.h"
#include "notation/texts.h"

namespace varnex::notation {

// Fields a layer above adds to the object, already written as JSON members
// ("name":value, comma-separated, no braces): after each term's own fields,
// and at the end of the object. equation, when not empty, replaces the
// "equation" field's text.
struct JsonExtras {
  std::string_view equation;
  std::vector<std::string> terms;
  std::string tail;
};

// Appends the object of an answer and its texts (one line, no line end).
void AppendAnswerJson(const Answer& answer, const AnswerText& text, std::string* out,
                      const JsonExtras* extras = nullptr);

// The object of an answer already computed, with its texts in language; for
// callers that also need the answer itself (varnex-cli's exit status and
// warnings).
std::string AnswerToJson(const Answer& answer, Language language);

// The object of one equation, in textbook notation or, with strict, the
// strict grammar.
std::string BalanceToJson(std::string_view equation, Language language, bool strict);

}  // namespace varnex::notation
