/*
 * Turns an analysed equation answer into JSON and explanation lines, adding the redox analysis to
 * what the notation writes, and renders formula information as JSON or text. AppendEquationJson
 * borrows a per-thread Workspace, describes the answer, runs AnalyseRedox on answers that pass
 * Analysable, and appends the chemistry's lines after the notation's own. Those lines are built in
 * strings drawn from a spare pool and are returned to it once the JSON is written. A nested
 * borrower gets its own heap workspace, so two callers never share one. Strict answers get the
 * notation's output alone.
 */
#include "chemistry/report.h"

#include <memory>
#include <string_view>

#include "chemistry/elements.h"
#include "chemistry/small_rational.h"
#include "notation/json_answer.h"
#include "notation/json_text.h"
#include "notation/periodic_table.h"
#include "notation/texts.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::Language;

// Every caller here picks the Chinese text for any language other than kEnglish.
bool English(Language l) { return l == Language::kEnglish; }

// A term as typed, without its state and mark: "MnO4^-", "H2SO4".
std::string_view Species(const notation::Reading& r, const notation::Term& t) {
  using namespace std::string_view_literals;
  // Trailing blanks are trimmed first, then a gas or precipitate mark, then the state in
  // parentheses, with blanks trimmed again after each cut.
  std::string_view s = r.TermText(t);
  auto trim = [&s] {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  };
  trim();
  // "↑" and "↓" end in bytes 0x91 and 0x93.
  if (!s.empty() && (s.back() == '\x91' || s.back() == '\x93')) {
    // Each mark is tried in turn and blanks are trimmed again after removal, so "Cl2 ↑" becomes
    // "Cl2".
    for (std::string_view mark : {"↑"sv, "↓"sv}) {
      if (s.ends_with(mark)) {
        s.remove_suffix(mark.size());
        trim();
      }
    }
  }
  if (t.state != notation::State::kNone) {
    // The last '(' is taken because the state comes last: "Ca(OH)2(aq)" keeps "Ca(OH)2".
    const size_t open = s.rfind('(');
    if (open != std::string_view::npos) s = s.substr(0, open);
    trim();
  }
  return s;
}

void AppendField(std::string_view name, std::string* out) {
  // A comma goes in only after an earlier value, never straight after '{' or '[', so the first
  // field of an object needs no special case. The name is written without escaping.
  if (!out->empty() && out->back() != '{' && out->back() != '[') out->push_back(',');
  out->push_back('"');
  out->append(name);
  out->append("\":", 2);
}

// A fraction without its sign where positive: "5", "5/2", "-1/3".
void AppendUnsigned(const BigRational& v, std::string* out) {
  const size_t at = out->size();
  AppendStateText(v, out);
  // Only a leading '+' written by AppendStateText is erased, so a negative value keeps its '-'.
  if ((*out)[at] == '+') out->erase(at, 1);
}

// A whole number as a JSON number, a fraction as a string ("5/2").
void AppendNumber(const BigRational& v, std::string* out) {
  SmallRational small;
  // The machine-word form is tried first for its denominator; Denominator on the big value is used
  // only where it does not fit. Only a denominator of 1 gives a bare JSON number, so 5/2 becomes
  // the string "5/2".
  if (ToSmall(v, &small) ? small.denominator() == 1 : Denominator(v) == 1) {
    AppendUnsigned(v, out);
  } else {
    out->push_back('"');
    AppendUnsigned(v, out);
    out->push_back('"');
  }
}

void AppendTerms(const notation::Reading& r, const std::vector<int>& terms, const char* separator,
                 std::string* out) {
  // Joins the species text of each listed term index, with the separator only between entries.
  for (size_t i = 0; i < terms.size(); ++i) {
    if (i > 0) *out += separator;
    *out += Species(r, r.terms[size_t(terms[i])]);
  }
}

void AppendChanges(const RedoxAnalysis& a, bool up, const char* separator, std::string* out) {
  bool first = true;
  for (const Transfer& t : a.transfers) {
    // Up selects rises and !up selects falls. Transfers hold only real changes, so equal states do
    // not occur here.
    if (Less(t.from, t.to) != up) continue;
    if (!first) *out += separator;
    first = false;
    *out += notation::ElementSymbol(t.element);
    *out += ' ';
    AppendStateText(t.from, out);
    *out += " → ";
    AppendStateText(t.to, out);
  }
}

// The unsigned text as its own string; it is used for the half-reaction multipliers, which go into
// the JSON as strings.
std::string DecimalOf(const BigRational& v) {
  std::string out;
  AppendUnsigned(v, &out);
  return out;
}

bool Analysable(const notation::Answer& a) {
  // The coefficients must match the terms one to one because AnalyseRedox indexes them by term.
  return a.code == 0 && a.reading.ok() && a.coefficients.size() == a.reading.terms.size();
}

}  // namespace

namespace {

// The fields the chemistry adds to the notation's JSON object, from one
// analysis, into *extras (its strings reused).
void ChemistryFields(const Completion& c, const notation::AnswerText& text,
                     const RedoxAnalysis* analysis, notation::JsonExtras* extras) {
  const notation::Reading& r = c.answer.reading;
  std::string& tail = extras->tail;
  // The extras are reused from answer to answer, so the tail and the equation field are reset
  // before anything is written.
  tail.clear();
  extras->equation = {};
  // Per-term fields are written only when the text lists exactly as many terms as the reading;
  // otherwise every term's entry is dropped.
  if (r.ok() && text.terms.size() == r.terms.size()) {
    extras->terms.resize(r.terms.size());
    for (size_t i = 0; i < r.terms.size(); ++i) {
      std::string& out = extras->terms[i];
      // Without an analysis the states are computed here and held by `own` for this iteration;
      // with one, the states the analysis already found are reused.
      const StatesHandle own = analysis ? nullptr : KnownOxidationStates(r, r.terms[i]);
      const KnownStates& known = analysis ? analysis->states.Known(i) : *own;
      out.assign("\"oxidation_states\":");
      out += known.json;
      if (!known.states.decided) out += ",\"oxidation_states_decided\":false";
      // c.added can be shorter than the terms, hence the bound.
      if (i < c.added.size() && c.added[i]) out += ",\"added\":true";
    }
  } else {
    extras->terms.clear();
  }
  // The members in a fixed order, their names and commas written as they are.
  using namespace std::string_view_literals;
  // Null is written both when there was no analysis and when no atom changed state.
  if (analysis == nullptr || !analysis->redox) {
    tail += R"("redox":null)"sv;
  } else {
    // Element symbols are plain ASCII letters: quoted as they are.
    auto elements = [&tail](std::string_view name, const std::vector<int>& list) {
      tail += name;
      tail.push_back('[');
      for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) tail.push_back(',');
        tail.push_back('"');
        tail += notation::ElementSymbol(list[i]);
        tail.push_back('"');
      }
      tail.push_back(']');
    };
    // Species texts can hold any character, so unlike element symbols they go through
    // AppendJsonString.
    auto terms = [&tail, &r](std::string_view name, const std::vector<int>& list) {
      tail += name;
      tail.push_back('[');
      for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) tail.push_back(',');
        notation::AppendJsonString(Species(r, r.terms[size_t(list[i])]), &tail);
      }
      tail.push_back(']');
    };
    tail += R"("redox":{"electrons":)"sv;
    AppendNumber(analysis->electrons, &tail);
    elements(R"(,"oxidised":)"sv, analysis->oxidised);
    elements(R"(,"reduced":)"sv, analysis->reduced);
    terms(R"(,"oxidising_agents":)"sv, analysis->oxidisingAgents);
    terms(R"(,"reducing_agents":)"sv, analysis->reducingAgents);
    tail += R"(,"half_reactions":[)"sv;
    for (size_t i = 0; i < analysis->halves.size(); ++i) {
      if (i > 0) tail.push_back(',');
      notation::AppendJsonString(analysis->halves[i].text, &tail);
    }
    // Closes the half_reactions array and the redox object, then opens redox_detail, which the
    // decided member closes.
    tail += R"(]},"redox_detail":{)"sv;
    terms(R"("oxidation_products":)"sv, analysis->oxidationProducts);
    terms(R"(,"reduction_products":)"sv, analysis->reductionProducts);
    tail += R"(,"half_reaction_multipliers":[)"sv;
    for (size_t i = 0; i < analysis->halves.size(); ++i) {
      if (i > 0) tail.push_back(',');
      notation::AppendJsonString(DecimalOf(analysis->halves[i].multiplier), &tail);
    }
    tail.push_back(']');
    if (!analysis->ionic.empty()) {
      tail += R"(,"ionic_equation":)"sv;
      notation::AppendJsonString(analysis->ionic, &tail);
    }
    tail += analysis->decided ? R"(,"decided":true})"sv : R"(,"decided":false})"sv;
  }
  // By this point the tail always holds the redox member, so each later member starts with a
  // comma. The skeleton becomes the equation field only when a medium was chosen.
  if (c.medium != Medium::kNone) {
    extras->equation = c.skeleton;
    tail += c.medium == Medium::kAcid   ? R"(,"medium":"acid")"sv
            : c.medium == Medium::kBase ? R"(,"medium":"base")"sv
                                        : R"(,"medium":"neutral")"sv;
  }
  if (c.determined) tail += R"(,"determined_by_redox":true)"sv;
}

// Explanation lines appended to a list, each new one in the storage of a
// spare string where there is one (the lines of an earlier answer, handed
// back once written out).
class Lines {
 public:
  // Lines owns neither list. A null spare pool makes every Add start from a fresh string.
  Lines(std::vector<std::string>* lines, std::vector<std::string>* spare)
      : m_lines(lines), m_spare(spare) {}
  // A new empty line.
  std::string& Add() {
    // With no spare string, a new empty line is appended.
    if (m_spare == nullptr || m_spare->empty()) return m_lines->emplace_back();
    // Otherwise the last spare string's buffer is moved in and cleared, keeping its capacity.
    std::string& line = m_lines->emplace_back(std::move(m_spare->back()));
    m_spare->pop_back();
    line.clear();
    return line;
  }
  std::string& Add(std::string_view text) { return Add().append(text); }
  // Take appends a finished line without drawing on the spares.
  void Take(std::string&& line) { m_lines->push_back(std::move(line)); }

 private:
  std::vector<std::string>* m_lines;
  std::vector<std::string>* m_spare;
};

// The lines that explain the redox of an analysed answer: states of the
// changing elements, agents, products, electrons, half-reactions; for an
// equation that does not balance but would in acid or base, the completion.
void RedoxLines(const notation::Answer& answer, const RedoxAnalysis* analysis, Language language,
                Lines* lines);

// The explanation lines after the notation's own, from one analysis.
void AddChemistryLines(const Completion& c, const RedoxAnalysis* analysis, Language language,
                       Lines* lines) {
  // Completion lines come first. When the completion failed, nothing balanced is left to explain,
  // so no redox lines follow.
  if (c.medium != Medium::kNone) {
    for (std::string& line : CompletionExplanation(c, c.medium, language)) {
      lines->Take(std::move(line));
    }
    if (!c.completed) return;
  }
  RedoxLines(c.answer, analysis, language, lines);
}

// The texts, analysis and JSON fields of one answer, kept per thread from
// one line to the next so that their lists keep their storage; a nested use
// (none today) gets its own.
struct Workspace {
  notation::AnswerText text;
  RedoxAnalysis analysis;
  notation::JsonExtras extras;
  // The chemistry's explanation lines of earlier answers, their storage
  // ready for the next ones.
  std::vector<std::string> spareLines;
  // Set while a BorrowedWorkspace holds this workspace.
  bool busy = false;
};

class BorrowedWorkspace {
 public:
  BorrowedWorkspace() {
    // Each thread gets its own workspace on first use. If it is already borrowed, this borrower
    // uses a heap workspace held by m_own, so the two never share lists.
    thread_local Workspace shared;
    if (shared.busy) {
      m_own = std::make_unique<Workspace>();
      m_workspace = m_own.get();
    } else {
      m_workspace = &shared;
    }
    m_workspace->busy = true;
  }
  // Clears busy on whichever workspace was used; a heap one is then destroyed with m_own.
  ~BorrowedWorkspace() { m_workspace->busy = false; }
  BorrowedWorkspace(const BorrowedWorkspace&) = delete;
  BorrowedWorkspace& operator=(const BorrowedWorkspace&) = delete;
  Workspace* operator->() const { return m_workspace; }

 private:
  std::unique_ptr<Workspace> m_own;
  Workspace* m_workspace = nullptr;
};

}  // namespace

std::string EquationJson(const Completion& c, Language language) {
  std::string out;
  out.reserve(2048);
  AppendEquationJson(c, language, &out);
  return out;
}

void AppendEquationJson(const Completion& c, Language language, std::string* out) {
  const BorrowedWorkspace w;
  notation::AnswerText& text = w->text;
  // Describe fills the reused text in place, so its vectors keep their storage.
  notation::Describe(c.answer, language, &text);
  // A very long equation's texts are not kept for the next answer.
  const bool keep = c.answer.equation.size() <= kKeptEquation;
  // Strict answers get the notation's JSON alone, with no analysis and no chemistry fields.
  if (c.strict) {
    notation::AppendAnswerJson(c.answer, text, out);
    if (!keep) text = notation::AnswerText{};
    return;
  }
  const bool analysed = Analysable(c.answer);
  if (analysed) AnalyseRedox(c.answer.reading, c.answer.coefficients, &w->analysis);
  const RedoxAnalysis* a = analysed ? &w->analysis : nullptr;
  // The chemistry's lines after the notation's, in spare strings; handed
  // back once written out.
  std::vector<std::string>& explanation = text.explanation;
  // The notation's own lines end here; the chemistry's lines are appended after this point and
  // removed again after writing.
  const size_t own = explanation.size();
  Lines lines(&explanation, &w->spareLines);
  AddChemistryLines(c, a, language, &lines);
  ChemistryFields(c, text, a, &w->extras);
  notation::AppendAnswerJson(c.answer, text, out, &w->extras);
  // Moving the chemistry's lines into the spare pool and cutting the explanation back to `own`
  // leaves the next answer its buffers.
  for (size_t i = own; i < explanation.size(); ++i) {
    w->spareLines.push_back(std::move(explanation[i]));
  }
  explanation.resize(own);
  // After a very long equation, the text and the spare pool are both released rather than kept at
  // their size by the thread.
  if (!keep) {
    text = notation::AnswerText{};
    w->spareLines = {};
  }
}

std::vector<std::string> EquationExplanation(const Completion& c, Language language) {
  std::vector<std::string> lines = notation::Explanation(c.answer, language);
  if (c.strict) return lines;
  const bool analysed = Analysable(c.answer);
  // This workspace supplies only the analysis storage. The lines are fresh strings with no spare
  // pool, since they are returned to the caller.
  const BorrowedWorkspace w;
  if (analysed) AnalyseRedox(c.answer.reading, c.answer.coefficients, &w->analysis);
  Lines out(&lines, nullptr);
  AddChemistryLines(c, analysed ? &w->analysis : nullptr, language, &out);
  return lines;
}

std::string BalanceJson(std::string_view equation, Language language, bool strict, Medium medium) {
  std::string out;
  AppendBalanceJson(equation, language, strict, medium, &out);
  return out;
}

void AppendBalanceJson(std::string_view equation, Language language, bool strict, Medium medium,
                       std::string* out) {
  AppendEquationJson(ThreadAnswer(equation, strict, medium), language, out);
}

namespace {

void RedoxLines(const notation::Answer& answer, const RedoxAnalysis* analysis, Language language,
                Lines* out) {
  Lines& lines = *out;
  const bool en = English(language);
  const notation::Reading& r = answer.reading;
  if (analysis == nullptr) {
    // Without an analysis, lines are written only for an answer that failed with a parsed,
    // non-strict reading.
    if (answer.code == 0 || !r.ok() || answer.strict) return;
    // Not balanced as typed: would it balance in acid or base?
    bool charged = false;
    for (const notation::Term& t : r.terms) charged = charged || t.charge != 0;
    for (Medium m : {Medium::kAcid, Medium::kBase}) {
      // Completing in a medium is tried only when some term carries a charge; otherwise the loop
      // ends before acid is tried. Each medium that completes adds one line with its result.
      if (!charged) break;
      const Completion c = Complete(answer.equation, m);
      if (!c.completed) continue;
      lines
          .Add(en ? (m == Medium::kAcid ? "In acidic solution it balances: "
                                        : "In basic solution it balances: ")
                  : (m == Medium::kAcid ? "在酸性溶液中可以配平：" : "在碱性溶液中可以配平："))
          .append(c.answer.result);
    }
    return;
  }
  const RedoxAnalysis& a = *analysis;
  if (!a.redox) {
    lines.Add(en ? "Not a redox reaction: no element changes its oxidation state."
                 : "不是氧化还原反应：没有元素的化合价发生变化。");
    return;
  }
  const char* sep = en ? ", " : "、";
  // Each line: its opening, a list, the middle, a list.
  auto line = [&lines](const char* open, auto&& first, const char* middle, auto&& second) {
    std::string& l = lines.Add();
    l.reserve(96);
    l += open;
    first(&l);
    l += middle;
    second(&l);
  };
  // changes(up) yields a writer of the rising or falling transfers. terms captures the list by
  // reference, which holds because the lists belong to `a`, which outlives these calls.
  auto changes = [&a, sep](bool up) {
    return [&a, sep, up](std::string* out) { AppendChanges(a, up, sep, out); };
  };
  auto terms = [&r, sep](const std::vector<int>& list) {
    return [&r, sep, &list](std::string* out) { AppendTerms(r, list, sep, out); };
  };
  if (en) {
    line("Oxidised: ", changes(true), "; reduced: ", changes(false));
    line("Oxidising agent: ", terms(a.oxidisingAgents),
         "; reducing agent: ", terms(a.reducingAgents));
    line("Oxidation product: ", terms(a.oxidationProducts),
         "; reduction product: ", terms(a.reductionProducts));
    // The electrons as a plain fraction: for KClO3 + 6HCl = KCl + 3Cl2 + 3H2O the line ends in 5.
    AppendUnsigned(a.electrons, &lines.Add("Electrons transferred: "));
  } else {
    line("被氧化：", changes(true), "；被还原：", changes(false));
    line("氧化剂：", terms(a.oxidisingAgents), "；还原剂：", terms(a.reducingAgents));
    line("氧化产物：", terms(a.oxidationProducts), "；还原产物：", terms(a.reductionProducts));
    AppendUnsigned(a.electrons, &lines.Add("转移电子数："));
  }
  if (!a.ionic.empty()) {
    std::string& l = lines.Add(en ? "Net ionic equation: " : "离子方程式：");
    l += a.ionic;
  }
  for (const HalfReaction& h : a.halves) {
    std::string& l = lines.Add();
    l.reserve(64 + h.text.size());
    l += en ? (h.oxidation ? "Oxidation: " : "Reduction: ")
            : (h.oxidation ? "氧化反应：" : "还原反应：");
    l += h.text;
    // A multiplier is shown only when it is not 1; for example, 2 gives "(x2)".
    if (!Equals(h.multiplier, 1)) {
      l += en ? "  (x" : "（×";
      AppendUnsigned(h.multiplier, &l);
      l += en ? ")" : "）";
    }
  }
  // Added whenever the states were not decided or electrons lost and gained differed.
  if (!a.decided) {
    lines.Add(en ? "Some oxidation states cannot be decided by these rules; the ones shown "
                   "are a guess (usual states where possible) that sums to the charge."
                 : "部分元素的化合价不能由这些规则确定；所示化合价是一种猜测（尽量取常见"
                   "化合价），只保证总和等于电荷。");
  }
}

}  // namespace

std::vector<std::string> CompletionExplanation(const Completion& c, Medium medium,
                                               Language language) {
  std::vector<std::string> lines;
  const bool en = English(language);
  // Any medium other than acid or base is called neutral.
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
  // c.added is indexed by term; both sizes bound the loop.
  for (size_t i = 0; i < c.added.size() && i < r.terms.size(); ++i) {
    if (!c.added[i]) continue;
    if (!added.empty()) added += en ? ", " : "、";
    added += Species(r, r.terms[i]);
    added += en ? (r.terms[i].right ? " (product)" : " (reactant)")
                : (r.terms[i].right ? "（生成物）" : "（反应物）");
  }
  // A completion can succeed without adding any term.
  if (added.empty()) {
    lines.push_back(en ? "Nothing needs adding." : "不需要补充物质。");
  } else {
    lines.push_back(en ? std::string("Added in ") + medium_en + " solution: " + added
                       : std::string("在") + medium_zh + "溶液中补充：" + added);
  }
  return lines;
}

std::string FormulaJson(const FormulaInfo& info, Language language) {
  // The object is built by hand; AppendField supplies the commas between fields.
  std::string out = "{";
  AppendField("formula", &out);
  notation::AppendJsonString(info.formula, &out);
  if (info.error.code != 0) {
    // A throwaway Answer carries the error so that notation::Message can word it; the object then
    // ends after code and message.
    notation::Answer a;
    a.code = info.error.code;
    a.error = info.error;
    a.equation = info.formula;
    AppendField("code", &out);
    out += std::to_string(info.error.code);
    AppendField("message", &out);
    notation::AppendJsonString(notation::Message(a, language), &out);
    out.push_back('}');
    return out;
  }
  AppendField("elements", &out);
  out.push_back('{');
  // Element symbols become the keys and counts the numbers; the first field after '{' gets no
  // comma.
  for (const notation::ElementCount& e : info.elements) {
    AppendField(notation::ElementSymbol(e.element), &out);
    out += std::to_string(e.count);
  }
  out.push_back('}');
  AppendField("charge", &out);
  out += std::to_string(info.charge);
  AppendField("oxidation_states", &out);
  AppendStatesJson(info.states, &out);
  if (!info.states.decided) {
    AppendField("oxidation_states_decided", &out);
    out += "false";
  }
  AppendField("relative_mass", &out);
  // Relative mass may be absent and is then written as null; molar mass is always written.
  out += info.relativeMass ? MassText(*info.relativeMass) : "null";
  AppendField("molar_mass", &out);
  out += MassText(info.molarMass);
  out.push_back('}');
  return out;
}

std::vector<std::string> FormulaLines(const FormulaInfo& info, Language language) {
  const bool en = English(language);
  std::vector<std::string> lines;
  if (info.error.code != 0) {
    notation::Answer a;
    a.code = info.error.code;
    a.error = info.error;
    a.equation = info.formula;
    // One line: the formula, then the message for its error.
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
  // A dash stands for an absent relative mass.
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
