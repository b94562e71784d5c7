#include "cli/output.h"

#include <nlohmann/json.hpp>

namespace varnex::cli {

std::string FormatLine(Format format, std::string_view equation, const Outcome& outcome,
                       const Messages& messages) {
  if (format == Format::kPlain) {
    return outcome.code == 0 ? outcome.result : std::string(messages.Text(outcome.code));
  }
  // ordered_json keeps the fields in the order written here.
  nlohmann::ordered_json line;
  line["equation"] = std::string(equation);
  line["code"] = outcome.code;
  if (outcome.code == 0) {
    line["result"] = outcome.result;
  } else {
    line["message"] = std::string(messages.Text(outcome.code));
  }
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace varnex::cli
