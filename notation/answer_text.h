// What the writers print of an answer, in one language, worked out once: the
// plain, JSON and web writers only lay it out.
#pragma once

#include <string>
#include <vector>

#include "notation/answer.h"
#include "notation/texts.h"

namespace varnex::notation {

struct TermText {
  std::string readAs;            // the term as read, in Unicode (Fe³⁺)
  std::string typedCoefficient;  // decimal; "" when none was typed
};

struct AnswerText {
  // Code not 0: the message, with what is wrong and where for a reading error.
  std::string message;
  // The column of a reading error; 0 when the answer names none.
  int column = 0;
  // One line each; none for the strict grammar.
  std::vector<std::string> explanation;
  // Code 0 with a reading: the balanced equation in Unicode.
  bool hasDisplay = false;
  std::string display;
  // Code 0: each term's coefficient in decimal. Also the smallest balancing
  // where the answer is a larger one, and a family's independent balancings.
  std::vector<std::string> coefficients;
  std::vector<std::string> smallestCoefficients;
  std::vector<std::vector<std::string>> family;
  // One per term of the reading, when the terms could be read.
  std::vector<TermText> terms;
};

AnswerText Describe(const Answer& answer, Language language);
// The same into *out, reusing the room its strings and lists already hold.
void Describe(const Answer& answer, Language language, AnswerText* out);

// DisplayEquation from the terms already written, appended to *out:
// terms[i].readAs is term i as DisplayTerm writes it.
void AppendDisplayEquation(const Answer& answer, const std::vector<TermText>& terms,
                           std::string* out);

}  // namespace varnex::notation
