#include "notation/json_answer.h"

#include <cstring>

#include "notation/json_text.h"
#include "notation/periodic_table.h"
#include "solver/decimal.h"

namespace varnex::notation {
namespace {

using namespace std::string_view_literals;

void AppendString(std::string_view s, std::string* out) { AppendJsonString(s, out); }

// A member's name after the members before it: ,"name":
void AppendField(std::string_view name, std::string* out) {
  char text[32] = {',', '"'};
  if (name.size() > sizeof text - 4) {
    out->append(text, 2);
    out->append(name);
    out->append("\":"sv);
    return;
  }
  std::memcpy(text + 2, name.data(), name.size());
  text[name.size() + 2] = '"';
  text[name.size() + 3] = ':';
  out->append(text, name.size() + 4);
}

// Counts and charges: mostly a single digit.
void AppendCount(int64_t v, std::string* out) {
  if (v >= 0 && v < 10) {
    out->push_back(char('0' + v));
  } else {
    AppendDecimal(v, out);
  }
}

// Numbers already in decimal.
void AppendNumbers(const std::vector<std::string>& numbers, std::string* out) {
  out->push_back('[');
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) out->push_back(',');
    *out += numbers[i];
  }
  out->push_back(']');
}

void AppendTerm(const Reading& r, const Term& t, const TermText& text, std::string_view extra,
                std::string* out) {
  out->append("{\"text\":"sv);
  AppendString(r.TermText(t), out);
  out->append(",\"read_as\":"sv);
  AppendString(text.readAs, out);
  out->append(",\"elements\":{"sv);
  for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) {
    // ,"Fe":2 in one step when the count is a single digit.
    const std::string_view symbol = ElementSymbol(r.atoms[i].element);
    const int64_t count = r.atoms[i].count;
    char text[16];
    size_t n = 0;
    if (i > t.atomsBegin) text[n++] = ',';
    text[n++] = '"';
    for (const char c : symbol) text[n++] = c;
    text[n++] = '"';
    text[n++] = ':';
    if (count >= 0 && count < 10) {
      text[n++] = char('0' + count);
      out->append(text, n);
    } else {
      out->append(text, n);
      AppendDecimal(count, out);
    }
  }
  out->append("},\"charge\":"sv);
  AppendCount(t.charge, out);
  if (t.electron) out->append(",\"electron\":true"sv);
  if (t.subtracted) out->append(",\"subtracted\":true"sv);
  static constexpr std::string_view kStates[] = {""sv,
                                                 ",\"state\":\"s\""sv,
                                                 ",\"state\":\"l\""sv,
                                                 ",\"state\":\"g\""sv,
                                                 ",\"state\":\"aq\""sv,
                                                 ",\"state\":\"dilute\""sv,
                                                 ",\"state\":\"concentrated\""sv};
  out->append(kStates[int(t.state)]);
  if (t.annotationEnd > t.annotationBegin) {
    AppendField("annotation", out);
    AppendString(r.text.substr(t.annotationBegin, t.annotationEnd - t.annotationBegin), out);
  }
  if (t.mark != Mark::kNone) {
    out->append(t.mark == Mark::kUp ? ",\"mark\":\"↑\""sv : ",\"mark\":\"↓\""sv);
  }
  if (t.hasCoefficient) {
    AppendField("typed_coefficient", out);
    *out += text.typedCoefficient;
  }
  if (t.ambiguous) out->append(",\"ambiguous\":true"sv);
  out->append(t.right ? ",\"side\":\"right\""sv : ",\"side\":\"left\""sv);
  if (!extra.empty()) {
    out->push_back(',');
    out->append(extra);
  }
  out->push_back('}');
}

}  // namespace

void AppendAnswerJson(const Answer& a, const AnswerText& text, std::string* out,
                      const JsonExtras* extras) {
  out->append("{\"equation\":"sv);
  AppendString(extras && !extras->equation.empty() ? extras->equation : a.equation, out);
  AppendField("code", out);
  AppendCount(a.code, out);
  if (a.code == 0) {
    AppendField("result", out);
    AppendString(a.result, out);
  } else {
    AppendField("message", out);
    AppendString(text.message, out);
  }
  if (text.column > 0) {
    AppendField("column", out);
    AppendDecimal(text.column, out);
  }
  if (a.code == 0) {
    AppendField("coefficients", out);
    AppendNumbers(text.coefficients, out);
    if (!a.strict) {
      AppendField("smallest", out);
      *out += a.smallest ? "true" : "false";
    }
    if (text.hasDisplay) {
      AppendField("display", out);
      AppendString(text.display, out);
    }
  }
  if (a.reading.ok() && !a.reading.Condition().empty()) {
    AppendField("condition", out);
    AppendString(a.reading.Condition(), out);
  }
  if (a.reading.ok() && a.reading.labelEnd > a.reading.start) {
    AppendField("label", out);
    AppendString(a.reading.Label(), out);
  }
  if (!text.smallestCoefficients.empty()) {
    AppendField("smallest_coefficients", out);
    AppendNumbers(text.smallestCoefficients, out);
  }
  if (a.typed) {
    AppendField("typed_balanced", out);
    *out += a.typedBalanced ? "true" : "false";
  }
  if (!text.family.empty()) {
    AppendField("family", out);
    out->push_back('[');
    for (size_t i = 0; i < text.family.size(); ++i) {
      if (i > 0) out->push_back(',');
      AppendNumbers(text.family[i], out);
    }
    out->push_back(']');
  }
  if (!text.explanation.empty()) {
    // The lines joined by line ends, written line by line: a line end
    // stands before a line once some line before it holds text.
    AppendField("explanation", out);
    out->push_back('"');
    bool any = false;
    for (const std::string& line : text.explanation) {
      if (any) out->append("\\n");
      AppendJsonChars(line, out);
      any = any || !line.empty();
    }
    out->push_back('"');
  }
  if (a.reading.ok() && text.terms.size() == a.reading.terms.size()) {
    AppendField("terms", out);
    out->push_back('[');
    for (size_t i = 0; i < a.reading.terms.size(); ++i) {
      if (i > 0) out->push_back(',');
      const std::string_view extra =
          extras && i < extras->terms.size() ? std::string_view(extras->terms[i]) : "";
      AppendTerm(a.reading, a.reading.terms[i], text.terms[i], extra, out);
    }
    out->push_back(']');
  }
  if (extras && !extras->tail.empty()) {
    out->push_back(',');
    out->append(extras->tail);
  }
  out->push_back('}');
}

std::string AnswerToJson(const Answer& a, Language language) {
  // Room for an ordinary answer at once, instead of growing step by step.
  std::string out;
  out.reserve(1024);
  AppendAnswerJson(a, Describe(a, language), &out);
  return out;
}

std::string BalanceToJson(std::string_view equation, Language language, bool strict) {
  return AnswerToJson(BalanceNotation(equation, strict), language);
}

}  // namespace varnex::notation
