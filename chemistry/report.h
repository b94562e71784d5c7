// The chemistry of an answer as the front ends show it: JSON fields and
// explanation lines, in Chinese or English.
#pragma once

#include <string>
#include <vector>

#include "chemistry/completion.h"
#include "chemistry/formula_info.h"
#include "chemistry/redox.h"
#include "notation/answer.h"
#include "notation/json_answer.h"

namespace varnex::chemistry {

// A completion's lines: what was added, or why nothing balances.
std::vector<std::string> CompletionExplanation(const Completion& completion, Medium medium,
                                               notation::Language language);

// An equation's answer (AnswerEquation) as the JSON object of `varnex-cli
// --json`: the notation's fields, and unless strict the chemistry's
// ("oxidation_states", "added", "redox", "redox_detail", "medium",
// "determined_by_redox").
std::string EquationJson(const Completion& answer, notation::Language language);
void AppendEquationJson(const Completion& answer, notation::Language language, std::string* out);
// Its explanation lines: the notation's, then unless strict what the medium
// added and the redox lines.
std::vector<std::string> EquationExplanation(const Completion& answer, notation::Language language);
// AnswerEquation and EquationJson in one, for the web page.
std::string BalanceJson(std::string_view equation, notation::Language language, bool strict,
                        Medium medium);
void AppendBalanceJson(std::string_view equation, notation::Language language, bool strict,
                       Medium medium, std::string* out);

// One formula's information: the JSON object of `--formula --json`, and the
// plain line(s).
std::string FormulaJson(const FormulaInfo& info, notation::Language language);
std::vector<std::string> FormulaLines(const FormulaInfo& info, notation::Language language);

}  // namespace varnex::chemistry
