#include "chemistry/report.h"

#include <nlohmann/json.hpp>

#include "chemistry/elements.h"
#include "notation/periodic_table.h"
#include "notation/texts.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::Language;
using Json = nlohmann::ordered_json;

bool English(Language l) { return l == Language::kEnglish; }

// A term as typed, without its state and mark: "MnO4^-", "H2SO4".
std::string Species(const notation::Reading& r, const notation::Term& t) {
  std::string s(r.TermText(t));
  auto trim = [&s] {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  };
  trim();
  for (std::string_view mark : {"↑", "↓"}) {
    if (s.size() >= mark.size() && s.compare(s.size() - mark.size(), mark.size(), mark) == 0) {
      s.resize(s.size() - mark.size());
      trim();
    }
  }
  if (t.state != notation::State::kNone) {
    const size_t open = s.rfind('(');
    if (open != std::string::npos) s.resize(open);
    trim();
  }
  return s;
}

Json StatesJson(const TermStates& states) {
  Json list = Json::array();
  for (const ElementState& s : states.entries) {
    list.push_back({{"element", std::string(notation::ElementSymbol(s.element))},
                    {"state", StateText(s.state)}});
  }
  return list;
}

Json NumberJson(const BigRational& v) {
  if (Denominator(v) == 1 && abs(Numerator(v)) < BigInt(1) << 62)
    return static_cast<int64_t>(Numerator(v));
  return StateText(v).substr(v > 0 ? 1 : 0);
}

std::string TermList(const notation::Reading& r, const std::vector<int>& terms,
                     const char* separator) {
  std::string out;
  for (int t : terms) {
    if (!out.empty()) out += separator;
    out += Species(r, r.terms[size_t(t)]);
  }
  return out;
}

std::string Changes(const RedoxAnalysis& a, bool up, const char* separator) {
  std::string out;
  for (const Transfer& t : a.transfers) {
    if ((t.to > t.from) != up) continue;
    if (!out.empty()) out += separator;
    out += std::string(notation::ElementSymbol(t.element)) + " " + StateText(t.from) + " → " +
           StateText(t.to);
  }
  return out;
}

std::string DecimalOf(const BigRational& v) {
  return Denominator(v) == 1 ? Decimal(Numerator(v)) : StateText(v).substr(v > 0 ? 1 : 0);
}

bool Analysable(const notation::Answer& a) {
  return a.code == 0 && a.reading.ok() && a.coefficients.size() == a.reading.terms.size();
}

}  // namespace

namespace {

// The notation's JSON object with the chemistry's fields.
Json ChemistryObject(const notation::Answer& answer, Language language,
                     const std::vector<bool>& added) {
  Json j = Json::parse(notation::AnswerToJson(answer, language), nullptr, false);
  if (j.is_discarded()) return Json::object();
  if (!answer.reading.ok()) {
    j["redox"] = nullptr;
    return j;
  }
  const notation::Reading& r = answer.reading;
  RedoxAnalysis analysis;
  const bool analysed = Analysable(answer);
  if (analysed) analysis = AnalyseRedox(r, answer.coefficients);
  if (j.contains("terms") && j["terms"].size() == r.terms.size()) {
    for (size_t i = 0; i < r.terms.size(); ++i) {
      const TermStates states = analysed ? analysis.states[i] : OxidationStates(r, r.terms[i]);
      j["terms"][i]["oxidation_states"] = StatesJson(states);
      if (!states.decided) j["terms"][i]["oxidation_states_decided"] = false;
      if (i < added.size() && added[i]) j["terms"][i]["added"] = true;
    }
  }
  if (!analysed || !analysis.redox) {
    j["redox"] = nullptr;
  } else {
    Json halves = Json::array();
    for (const HalfReaction& h : analysis.halves) halves.push_back(h.text);
    Json oxidised = Json::array(), reduced = Json::array();
    for (int e : analysis.oxidised) oxidised.push_back(std::string(notation::ElementSymbol(e)));
    for (int e : analysis.reduced) reduced.push_back(std::string(notation::ElementSymbol(e)));
    auto terms = [&](const std::vector<int>& list) {
      Json out = Json::array();
      for (int t : list) out.push_back(Species(r, r.terms[size_t(t)]));
      return out;
    };
    j["redox"] = {{"electrons", NumberJson(analysis.electrons)},
                  {"oxidised", oxidised},
                  {"reduced", reduced},
                  {"oxidising_agents", terms(analysis.oxidisingAgents)},
                  {"reducing_agents", terms(analysis.reducingAgents)},
                  {"half_reactions", halves}};
    Json multipliers = Json::array();
    for (const HalfReaction& h : analysis.halves) multipliers.push_back(DecimalOf(h.multiplier));
    j["redox_detail"] = {{"oxidation_products", terms(analysis.oxidationProducts)},
                         {"reduction_products", terms(analysis.reductionProducts)},
                         {"half_reaction_multipliers", multipliers},
                         {"decided", analysis.decided}};
  }
  return j;
}

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string ChemistryJson(const notation::Answer& answer, Language language,
                          const std::vector<bool>& added) {
  return Dump(ChemistryObject(answer, language, added));
}

std::string EquationJson(const Completion& c, Language language) {
  if (c.strict) return notation::AnswerToJson(c.answer, language);
  Json j = ChemistryObject(c.answer, language, c.added);
  if (j.empty()) return notation::AnswerToJson(c.answer, language);
  if (c.medium != Medium::kNone) {
    j["equation"] = c.skeleton;
    j["medium"] = c.medium == Medium::kAcid   ? "acid"
                  : c.medium == Medium::kBase ? "base"
                                              : "neutral";
  }
  if (c.determined) j["determined_by_redox"] = true;
  const std::vector<std::string> lines = EquationExplanation(c, language);
  if (!lines.empty()) {
    std::string joined;
    for (const std::string& line : lines) {
      if (!joined.empty()) joined.push_back('\n');
      joined += line;
    }
    j["explanation"] = joined;
  }
  return Dump(j);
}

std::vector<std::string> EquationExplanation(const Completion& c, Language language) {
  std::vector<std::string> lines = notation::Explanation(c.answer, language);
  if (c.strict) return lines;
  if (c.medium != Medium::kNone) {
    for (std::string& line : CompletionExplanation(c, c.medium, language)) lines.push_back(line);
    if (!c.completed) return lines;
  }
  for (std::string& line : RedoxExplanation(c.answer, language)) lines.push_back(line);
  return lines;
}

std::string BalanceJson(std::string_view equation, Language language, bool strict, Medium medium) {
  return EquationJson(AnswerEquation(equation, strict, medium), language);
}

std::vector<std::string> RedoxExplanation(const notation::Answer& answer, Language language) {
  std::vector<std::string> lines;
  const bool en = English(language);
  const notation::Reading& r = answer.reading;
  if (!Analysable(answer)) {
    if (answer.code == 0 || !r.ok() || answer.strict) return lines;
    // Not balanced as typed: would it balance in acid or base?
    bool charged = false;
    for (const notation::Term& t : r.terms) charged = charged || t.charge != 0;
    for (Medium m : {Medium::kAcid, Medium::kBase}) {
      if (!charged) break;
      const Completion c = Complete(answer.equation, m);
      if (!c.completed) continue;
      lines.push_back(std::string(en ? (m == Medium::kAcid ? "In acidic solution it balances: "
                                                           : "In basic solution it balances: ")
                                     : (m == Medium::kAcid ? "在酸性溶液中可以配平："
                                                           : "在碱性溶液中可以配平：")) +
                      c.answer.result);
    }
    return lines;
  }
  const RedoxAnalysis a = AnalyseRedox(r, answer.coefficients);
  if (!a.redox) {
    lines.push_back(en ? "Not a redox reaction: no element changes its oxidation state."
                       : "不是氧化还原反应：没有元素的化合价发生变化。");
    return lines;
  }
  const char* sep = en ? ", " : "、";
  if (en) {
    lines.push_back("Oxidised: " + Changes(a, true, sep) + "; reduced: " + Changes(a, false, sep));
    lines.push_back("Oxidising agent: " + TermList(r, a.oxidisingAgents, sep) +
                    "; reducing agent: " + TermList(r, a.reducingAgents, sep));
    lines.push_back("Oxidation product: " + TermList(r, a.oxidationProducts, sep) +
                    "; reduction product: " + TermList(r, a.reductionProducts, sep));
    lines.push_back("Electrons transferred: " + DecimalOf(a.electrons));
  } else {
    lines.push_back("被氧化：" + Changes(a, true, sep) + "；被还原：" + Changes(a, false, sep));
    lines.push_back("氧化剂：" + TermList(r, a.oxidisingAgents, sep) + "；还原剂：" +
                    TermList(r, a.reducingAgents, sep));
    lines.push_back("氧化产物：" + TermList(r, a.oxidationProducts, sep) + "；还原产物：" +
                    TermList(r, a.reductionProducts, sep));
    lines.push_back("转移电子数：" + DecimalOf(a.electrons));
  }
  for (const HalfReaction& h : a.halves) {
    std::string line = en ? (h.oxidation ? "Oxidation: " : "Reduction: ")
                          : (h.oxidation ? "氧化反应：" : "还原反应：");
    line += h.text;
    if (h.multiplier != 1)
      line += (en ? "  (x" : "（×") + DecimalOf(h.multiplier) + (en ? ")" : "）");
    lines.push_back(line);
  }
  if (!a.decided) {
    lines.push_back(en ? "Some oxidation states cannot be decided by these rules; the ones shown "
                         "are a guess (usual states where possible) that sums to the charge."
                       : "部分元素的化合价不能由这些规则确定；所示化合价是一种猜测（尽量取常见"
                         "化合价），只保证总和等于电荷。");
  }
  return lines;
}

std::vector<std::string> CompletionExplanation(const Completion& c, Medium medium,
                                               Language language) {
  std::vector<std::string> lines;
  const bool en = English(language);
  const char* medium_en = medium == Medium::kAcid   ? "acidic"
                          : medium == Medium::kBase ? "basic"
                                                    : "neutral";
  const char* medium_zh = medium == Medium::kAcid   ? "酸性"
                          : medium == Medium::kBase ? "碱性"
                                                    : "中性";
  if (!c.completed) {
    lines.push_back(en ? std::string("Even with what the ") + medium_en +
                             " solution provides, the equation does not balance."
                       : std::string("加入") + medium_zh + "溶液提供的物质后仍不能配平。");
    return lines;
  }
  std::string added;
  const notation::Reading& r = c.answer.reading;
  for (size_t i = 0; i < c.added.size() && i < r.terms.size(); ++i) {
    if (!c.added[i]) continue;
    if (!added.empty()) added += en ? ", " : "、";
    added += Species(r, r.terms[i]);
    added += en ? (r.terms[i].right ? " (product)" : " (reactant)")
                : (r.terms[i].right ? "（生成物）" : "（反应物）");
  }
  if (added.empty()) {
    lines.push_back(en ? "Nothing needs adding." : "不需要补充物质。");
  } else {
    lines.push_back(en ? std::string("Added in ") + medium_en + " solution: " + added
                       : std::string("在") + medium_zh + "溶液中补充：" + added);
  }
  return lines;
}

std::string FormulaJson(const FormulaInfo& info, Language language) {
  Json j;
  j["formula"] = info.formula;
  if (info.error.code != 0) {
    notation::Answer a;
    a.code = info.error.code;
    a.error = info.error;
    a.equation = info.formula;
    j["code"] = info.error.code;
    j["message"] = notation::Message(a, language);
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  Json elements = Json::object();
  for (const notation::ElementCount& e : info.elements) {
    elements[std::string(notation::ElementSymbol(e.element))] = e.count;
  }
  j["elements"] = elements;
  j["charge"] = info.charge;
  j["oxidation_states"] = StatesJson(info.states);
  if (!info.states.decided) j["oxidation_states_decided"] = false;
  j["relative_mass"] = info.relativeMass ? Json::parse(MassText(*info.relativeMass)) : Json();
  j["molar_mass"] = Json::parse(MassText(info.molarMass));
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<std::string> FormulaLines(const FormulaInfo& info, Language language) {
  const bool en = English(language);
  std::vector<std::string> lines;
  if (info.error.code != 0) {
    notation::Answer a;
    a.code = info.error.code;
    a.error = info.error;
    a.equation = info.formula;
    lines.push_back(info.formula + ": " + notation::Message(a, language));
    return lines;
  }
  std::string states;
  for (const ElementState& s : info.states.entries) {
    if (!states.empty()) states += ", ";
    states += std::string(notation::ElementSymbol(s.element)) + " " + StateText(s.state);
  }
  std::string atoms;
  for (const notation::ElementCount& e : info.elements) {
    if (!atoms.empty()) atoms += " ";
    atoms += std::string(notation::ElementSymbol(e.element)) + " " + std::to_string(e.count);
  }
  const std::string relative = info.relativeMass ? MassText(*info.relativeMass) : "-";
  if (en) {
    lines.push_back(info.formula + ": atoms " + atoms + "; charge " + std::to_string(info.charge) +
                    "; oxidation states " + states + "; relative formula mass " + relative +
                    " (textbook); molar mass " + MassText(info.molarMass) + " g/mol (IUPAC)");
  } else {
    lines.push_back(info.formula + "：原子 " + atoms + "；电荷 " + std::to_string(info.charge) +
                    "；化合价 " + states + "；相对分子质量 " + relative + "（教材）；摩尔质量 " +
                    MassText(info.molarMass) + " g/mol（IUPAC 标准原子量）");
  }
  if (!info.states.decided) {
    lines.push_back(en ? "  Some oxidation states cannot be decided by these rules; the ones shown "
                         "are a guess (usual states where possible) that sums to the charge."
                       : "  部分元素的化合价不能由这些规则确定；所示化合价是一种猜测（尽量取常见"
                         "化合价），只保证总和等于电荷。");
  }
  return lines;
}

}  // namespace varnex::chemistry
