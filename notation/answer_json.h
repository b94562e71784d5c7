// An answer already computed, as the JSON object of BalanceToJson; for
// callers that also need the answer itself (varnex-cli's exit status and
// warnings).
#pragma once

#include <string>

#include "notation/answer.h"
#include "notation/json_answer.h"

namespace varnex::notation {

std::string AnswerToJson(const Answer& answer, Language language);

}  // namespace varnex::notation
