// What an answer says, in Chinese or English: the message of its code (from
// the table of engine/messages.h), with what is wrong and where for a reading
// error, and the lines that explain it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"
#include "notation/answer.h"

namespace varnex::notation {

using varnex::Language;

// The answer's message: the code's message, followed for a reading error by
// what is wrong and its column. "" for code 0.
std::string Message(const Answer& answer, Language language);

// The explanation, one line each: terms read by the bare-sign rule, an
// element or the charge on one side only, why nothing balances, a family of
// balancings, a smallest sum not established, typed coefficients.
std::vector<std::string> Explanation(const Answer& answer, Language language);
// The same appended to *lines.
void AppendExplanation(const Answer& answer, Language language, std::vector<std::string>* lines);

// Text quoted from the input, with control characters shown as U+0007, so that
// a message never carries them raw.
std::string Printable(std::string_view text);

}  // namespace varnex::notation
