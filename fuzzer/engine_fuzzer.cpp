// libFuzzer target: any bytes through the whole balancing pipeline.
//
// For every input it checks that the engine ends without a sanitizer report,
// that the code is one the engine defines, that the same input gives the same
// answer on a fresh engine, and that the answer agrees with an independent
// recount of the text (fuzzer/recount.h): a result is balanced in lowest terms,
// shows every term as typed and writes only coefficients of 2 and more; an equation refused as
// unbalanceable has no small balancing. Any breach aborts, so libFuzzer keeps
// the input as a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/chem_equation.h"
#include "fuzzer/recount.h"

namespace {

using varnex::fuzz::CheckBalanced;
using varnex::fuzz::CheckOutcome;
using varnex::fuzz::Flatten;

struct Answer {
  int code;
  std::string result;
  std::string expanded;  // m_input after the run: the expanded text
  std::string message;   // GetErrorText(code)
  bool operator==(const Answer&) const = default;
};

// cString: hand the text over NUL-terminated instead of with its length.
Answer Run(std::string_view input, bool cString) {
  // The record is tens of kilobytes; a fresh one for every run.
  auto eq = std::make_unique<CChemEquation>();
  std::string copy;
  if (cString) {
    copy.assign(input);
    eq->SetEquation(copy.c_str());
  } else {
    eq->SetEquation(input.data(), input.size());
  }
  eq->Balance();
  return Answer{eq->m_error, eq->m_error == 0 ? eq->GetResult() : "", eq->m_input,
                CChemEquation::GetErrorText(eq->m_error)};
}

void Print(const char* label, std::string_view s) {
  std::fprintf(stderr, "%s \"", label);
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", c);
    }
  }
  std::fprintf(stderr, "\" (%zu bytes)\n", s.size());
}

[[noreturn]] void Fail(std::string_view what, std::string_view input, const Answer& a) {
  std::fprintf(stderr, "\n==varnex-fuzz== %.*s\n", int(what.size()), what.data());
  Print("input:   ", input.substr(0, 2000));
  std::fprintf(stderr, "code:     %d\n", a.code);
  Print("result:  ", a.result);
  Print("expanded:", a.expanded);
  std::abort();
}

// The judge itself must be able to fail: known good and bad answers.
void SelfCheck() {
  struct Case {
    const char* text;
    bool balanced;
  } cases[] = {
      {"2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O", true},
      {"KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O", false},
      {"3Cu+8HNO3=3Cu(NO3)2+2NO+4H2O", true},
      {"3Cu+8HNO3=3Cu(NO3)3+2NO+4H2O", false},
      {"Fe4(Fe(CN)6)3=7Fe+18C+18N", true},
      {"Fe4(Fe(CN)6)3=4Fe+18C+18N", false},
      {"2C300H602+901O2=600CO2+602H2O", true},
      {"4H2+2O2=4H2O", false},
      {"8NH3+6O2=4N2+12H2O", false},
      {"1H2=H2", false},
      {"02H2=2H2", false},
      {"H2=H2+", false},
      {"H2+O2=H2O", false},
  };
  for (const Case& c : cases) {
    if (CheckBalanced(c.text).empty() != c.balanced) {
      std::fprintf(stderr, "recount self-check: %s judged wrongly\n", c.text);
      std::abort();
    }
  }
  struct Expansion {
    const char* typed;
    const char* flat;
  } expansions[] = {
      {"Ca(OH)2", "CaO2H2"},
      {"(OH)02", "O02H02"},
      {"((OH)2)3", "O6H6"},
      {"(2H)3", "6H3"},
      {"Fe4(Fe(CN)6)3", "Fe4Fe3C18N18"},
      {"A()2+B", "A+B"},
  };
  for (const Expansion& e : expansions) {
    std::string flat;
    int64_t largest = 0;
    if (!Flatten(e.typed, &flat, &largest) || flat != e.flat) {
      std::fprintf(stderr, "recount self-check: %s flattened to %s\n", e.typed, flat.c_str());
      std::abort();
    }
  }
  if (!CheckOutcome("H2+O2=H2O", 0, "2H2+O2=2H2O", "H2+O2=H2O").empty() ||
      CheckOutcome("H2+O2=H2O", 0, "2H2+O2=H2O", "H2+O2=H2O").empty() ||
      CheckOutcome("H2+O2=H2O", 0, "2H2+O2=2H2O2", "H2+O2=H2O").empty() ||
      CheckOutcome("H2+O2=H2O", 10, "", "H2+O2=H2O").empty() ||
      CheckOutcome("(H99)(999O)=H2+O2", 0, "2(H99)(999O)=10000H2+O2", "H99999O=H2+O2").empty()) {
    std::fprintf(stderr, "recount self-check: an outcome judged wrongly\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SelfCheck();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Answer first = Run(input, false);
  if ((first.code == 0) != first.message.empty()) {
    Fail("a message for code 0, or none for an error code", input, first);
  }
  // The NUL-terminated form reads the same text when it holds no NUL byte.
  const bool noNul = std::memchr(data, 0, size) == nullptr;
  const Answer second = Run(input, noNul);
  if (!(first == second)) Fail("a second run gave another answer", input, second);
  const std::string verdict = CheckOutcome(input, first.code, first.result, first.expanded);
  if (!verdict.empty()) Fail(verdict, input, first);
  return 0;
}
