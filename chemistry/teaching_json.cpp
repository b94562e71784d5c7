#include "chemistry/teaching_json.h"

#include <nlohmann/json.hpp>

#include "notation/periodic_table.h"

namespace varnex::chemistry {

std::string CheckJson(const TypedCheck& check) {
  nlohmann::ordered_json j;
  j["verdict"] = VerdictName(check.verdict);
  j["off"] = nlohmann::ordered_json::array();
  for (const Imbalance& o : check.off) {
    j["off"].push_back(o.element == notation::kChargeRow
                           ? std::string("charge")
                           : std::string(notation::ElementSymbol(o.element)));
  }
  return j.dump();
}

std::string StepsJson(const std::vector<StepBlock>& steps) {
  nlohmann::ordered_json j = nlohmann::ordered_json::array();
  for (const StepBlock& block : steps) {
    nlohmann::ordered_json b;
    b["method"] = MethodName(block.method);
    b["lines"] = block.lines;
    j.push_back(std::move(b));
  }
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AddJsonField(const char* name, const std::string& value, std::string* object) {
  if (object->empty() || object->back() != '}') return;
  object->pop_back();
  if (object->back() != '{') object->push_back(',');
  *object += '"';
  *object += name;
  *object += "\":";
  *object += value;
  object->push_back('}');
}

}  // namespace varnex::chemistry
