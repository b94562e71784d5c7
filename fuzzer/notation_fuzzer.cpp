// libFuzzer target: any bytes through the textbook notation, in both modes,
// and through the teaching layer (the working, the verdict, the masses).
//
// For every input it checks that nothing triggers a sanitizer report; that
// the JSON answer is one valid JSON object and the same on a second run;
// that the code is one the program defines, with a message exactly for the
// non-zero codes and a column within the text for reading errors; that
// --strict gives the engine's own code and result; and, by an independent
// recount (fuzzer/notation_recount.h), that a balanced answer's display
// balances every element and the charge with coefficients in lowest terms,
// agrees with the "coefficients" and "terms" fields, and that an equation
// refused as unbalanceable has no small positive balancing of the terms as
// read. Any breach aborts, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "chemistry/masses.h"
#include "chemistry/steps.h"
#include "chemistry/verdict.h"
#include "engine/chem_equation.h"
#include "fuzzer/notation_recount.h"
#include "notation/json_answer.h"

namespace {

using varnex::fuzz::CheckDisplayBalanced;
using varnex::fuzz::ReadDisplay;
using varnex::fuzz::RecountTerm;
using varnex::fuzz::Whole;
using varnex::notation::BalanceToJson;
using varnex::notation::Language;

[[noreturn]] void Fail(std::string_view what, std::string_view input, std::string_view answer) {
  std::fprintf(stderr, "\n==varnex-notation-fuzz== %.*s\n", int(what.size()), what.data());
  std::fprintf(stderr, "input:  ");
  for (unsigned char c : input.substr(0, 2000)) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", c);
    }
  }
  std::fprintf(stderr, " (%zu bytes)\nanswer: %.*s\n", input.size(), int(answer.size()),
               answer.data());
  std::abort();
}

bool KnownCode(int code) {
  return (code >= 0 && code <= 10) || code == 21 || code == 22 || (code >= 23 && code <= 27);
}

// Characters of s as a reader counts columns: a valid UTF-8 sequence is one,
// and so is every byte that does not start one.
size_t Characters(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    uint32_t cp = 0;
    uint32_t least = 0;
    if (b < 0x80) {
      length = 1;
    } else if (b >= 0xC2 && b < 0xE0) {
      length = 2, cp = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b < 0xF0) {
      length = 3, cp = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b < 0xF5) {
      length = 4, cp = b & 0x07, least = 0x10000;
    }
    bool valid = length > 0 && i + length <= s.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(s[i + k]);
      valid = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    valid = valid && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    i += valid ? length : 1;
  }
  return n;
}

// Whether some coefficients from 1 to 3 balance the terms as read (elements
// and charge); only for a few terms.
bool SmallBalancingExists(const nlohmann::json& terms) {
  const size_t n = terms.size();
  std::vector<int> c(n, 1);
  while (true) {
    std::map<std::string, long long> balance;
    long long charge = 0;
    for (size_t t = 0; t < n; ++t) {
      const bool left = terms[t]["side"] == "left";
      const int sign = left != terms[t].contains("subtracted") ? 1 : -1;
      for (const auto& [symbol, count] : terms[t]["elements"].items()) {
        balance[symbol] += sign * c[t] * count.get<long long>();
      }
      charge += sign * c[t] * terms[t]["charge"].get<long long>();
    }
    bool balanced = charge == 0;
    for (const auto& [symbol, v] : balance) balanced = balanced && v == 0;
    if (balanced) return true;
    size_t i = 0;
    while (i < n && c[i] == 3) c[i++] = 1;
    if (i == n) return false;
    ++c[i];
  }
}

void CheckTextbook(std::string_view input, const std::string& line) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(line);
  } catch (const nlohmann::json::exception&) {
    Fail("the answer is not JSON", input, line);
  }
  const int code = j["code"].get<int>();
  if (!KnownCode(code)) Fail("an unknown code", input, line);
  if ((code == 0) != j.contains("result") || (code != 0) != j.contains("message")) {
    Fail("a result without code 0, or a message without an error", input, line);
  }
  if (code != 0 && j["message"].get<std::string>().empty()) Fail("an empty message", input, line);
  if (j.contains("column")) {
    const long long column = j["column"].get<long long>();
    if (column < 1 || size_t(column) > Characters(input) + 1)
      Fail("a column outside the text", input, line);
  }
  if (code == 0 && j.contains("display")) {
    const std::string verdict = CheckDisplayBalanced(j["display"].get<std::string>());
    if (!verdict.empty()) Fail(verdict, input, line);
    std::vector<RecountTerm> terms;
    std::string why;
    ReadDisplay(j["display"].get<std::string>(), &terms, &why);
    // Coefficients may exceed 64 bits, beyond what the JSON reader keeps
    // exactly: read their digits from the line itself.
    std::vector<Whole> coefficients;
    const std::string key = "\"coefficients\":[";
    size_t p = line.find(key);
    if (p == std::string::npos) Fail("no coefficients", input, line);
    p += key.size();
    while (p < line.size() && line[p] != ']') {
      const size_t end = line.find_first_of(",]", p);
      coefficients.emplace_back(line.substr(p, end - p));
      p = line[end] == ',' ? end + 1 : end;
    }
    if (terms.size() != coefficients.size() || terms.size() != j["terms"].size()) {
      Fail("display, coefficients and terms differ in length", input, line);
    }
    for (size_t t = 0; t < terms.size(); ++t) {
      if (coefficients[t] != terms[t].coefficient)
        Fail("display and coefficients differ", input, line);
      if (j["terms"][t]["charge"].get<long long>() != terms[t].charge) {
        Fail("display and terms differ in charge", input, line);
      }
      for (const auto& [symbol, count] : j["terms"][t]["elements"].items()) {
        if (terms[t].atoms[symbol] != count.get<long long>()) {
          Fail("display and terms differ in an element", input, line);
        }
      }
    }
  }
  if (code == 10 && j.contains("terms") && j["terms"].size() <= 6 &&
      SmallBalancingExists(j["terms"])) {
    Fail("refused as unbalanceable, but small coefficients balance it", input, line);
  }
}

void CheckStrict(std::string_view input, const std::string& line) {
  auto engine = std::make_unique<CChemEquation>();
  engine->SetEquation(input.data(), input.size());
  engine->Balance();
  const nlohmann::json j = nlohmann::json::parse(line);
  if (j["code"].get<int>() != engine->m_error) Fail("--strict gave another code", input, line);
  if (engine->m_error == 0 && j["result"].get<std::string>() != engine->GetResult()) {
    Fail("--strict gave another result", input, line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The judge itself must be able to fail.
  if (!CheckDisplayBalanced("MnO₄⁻ + 5Fe²⁺ + 8H⁺ = Mn²⁺ + 5Fe³⁺ + 4H₂O").empty() ||
      CheckDisplayBalanced("MnO₄⁻ + 5Fe²⁺ + 8H⁺ = Mn²⁺ + 5Fe³⁺ + 3H₂O").empty() ||
      CheckDisplayBalanced("MnO₄⁻ + 5Fe²⁺ + 8H⁺ = Mn²⁺ + 5Fe²⁺ + 4H₂O").empty() ||
      !CheckDisplayBalanced("CuSO₄·5H₂O(s) = CuSO₄ + 5H₂O(l)↑").empty() ||
      CheckDisplayBalanced("CuSO₄·4H₂O = CuSO₄ + 5H₂O").empty() ||
      CheckDisplayBalanced("4H₂ + 2O₂ = 4H₂O").empty() ||
      !CheckDisplayBalanced("Fe³⁺ + e⁻ → Fe²⁺").empty() ||
      !CheckDisplayBalanced("2K₄[Fe(CN)₆] + Fe = 8K + 3Fe + 12C + 12N").empty() ||
      !CheckDisplayBalanced("Zn − 2e⁻ = Zn²⁺").empty() ||
      CheckDisplayBalanced("Zn + 2e⁻ = Zn²⁺").empty() ||
      !CheckDisplayBalanced("(NH₄)₃(PO₄·12MoO₃) = 3NH₃ + H₃PO₄ + 12MoO₃").empty() ||
      CheckDisplayBalanced("(NH₄)₃(PO₄·12MoO₃) = 3NH₃ + H₃PO₄ + 11MoO₃").empty() ||
      !CheckDisplayBalanced("Fe(OH)₃(胶体) + 3H⁺ = Fe³⁺ + 3H₂O").empty()) {
    std::fprintf(stderr, "notation recount self-check failed\n");
    std::abort();
  }
  return 0;
}

// The teaching layer on the same answer: the working ends exactly at the
// answer's coefficients; a verdict of balanced has no element or charge off,
// and every one it lists as off differs; the textbook mass totals of the two
// sides agree wherever every element has a textbook mass.
void CheckTeaching(std::string_view input) {
  const varnex::notation::Answer answer = varnex::notation::BalanceNotation(input, false);
  if (answer.code == 0) {
    for (const varnex::chemistry::StepBlock& block :
         varnex::chemistry::Steps(answer, Language::kEnglish)) {
      if (block.coefficients != answer.coefficients || block.lines.empty()) {
        Fail("the working does not end at the answer", input, answer.result);
      }
    }
    const varnex::chemistry::MassReport masses =
        varnex::chemistry::Masses(answer, varnex::chemistry::MassTable::kTextbook);
    varnex::BigRational left = 0, right = 0;
    bool known = true;
    for (size_t i = 0; i < masses.terms.size(); ++i) {
      const auto& m = masses.terms[i];
      if (m.electron) continue;
      if (!m.total) {
        known = false;
        break;
      }
      (answer.reading.terms[i].right ? right : left) += *m.total;
    }
    if (known && left != right) Fail("the masses of the two sides differ", input, answer.result);
  }
  const varnex::chemistry::TypedCheck check = varnex::chemistry::CheckTypedCoefficients(answer);
  const bool balanced = check.verdict == varnex::chemistry::Verdict::kCorrect ||
                        check.verdict == varnex::chemistry::Verdict::kNotLowest;
  if (balanced != (check.off.empty() && check.verdict != varnex::chemistry::Verdict::kUnreadable)) {
    Fail("the verdict disagrees with its own imbalances", input, answer.result);
  }
  for (const auto& o : check.off) {
    if (o.left == o.right) Fail("an element listed as off is balanced", input, answer.result);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string first = BalanceToJson(input, Language::kEnglish, false);
  if (BalanceToJson(input, Language::kEnglish, false) != first) {
    Fail("a second run gave another answer", input, first);
  }
  CheckTextbook(input, first);
  CheckStrict(input, BalanceToJson(input, Language::kChinese, true));
  CheckTeaching(input);
  return 0;
}
