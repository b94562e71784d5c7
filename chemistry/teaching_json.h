// The teaching fields of an answer's JSON object: "check" and "steps".
#pragma once

#include <string>
#include <vector>

#include "chemistry/steps.h"
#include "chemistry/verdict.h"

namespace varnex::chemistry {

// {"verdict": "correct"|"not_lowest"|"unbalanced"|"unreadable", "off": ["H", "charge"]}
std::string CheckJson(const TypedCheck& check);

// [{"method": "algebraic", "lines": ["…", …]}, …]
std::string StepsJson(const std::vector<StepBlock>& steps);

// The JSON object with one more field at its end: name and its value (JSON).
void AddJsonField(const char* name, const std::string& value, std::string* object);

}  // namespace varnex::chemistry
