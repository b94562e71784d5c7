// The examiner's set in textbook_cases.txt, checked through the JSON that
// `varnex-cli --json` (with `--medium`) and `varnex-cli --formula --json`
// print: each formula's oxidation states, each equation's balancing, electrons,
// elements oxidised and reduced and agents, each skeleton's completion.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "chemistry/completion.h"
#include "chemistry/formula_info.h"
#include "chemistry/report.h"
#include "chemistry/steps.h"

namespace varnex::chemistry {
namespace {

using Json = nlohmann::json;

// One non-comment line of the cases file: its line number, counted from 1 over every line read so
// that a failure's trace points back into the file, and its cells split on " | ".
struct Row {
  int line;
  std::vector<std::string> cells;  // the columns, trimmed
};

// Only spaces are stripped from both ends; tabs and other whitespace stay in the cell and would
// make a comparison fail.
std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// The rows of each section ("formulas", "redox", "acid", "base", "neutral").
std::map<std::string, std::vector<Row>> ReadCases() {
  std::map<std::string, std::vector<Row>> sections;
  // If the file cannot be opened, the expectation fails and the map comes back empty, so each
  // test's later at() call throws rather than passing with no rows.
  std::ifstream in(VARNEX_TEXTBOOK_CASES);
  EXPECT_TRUE(in.good()) << VARNEX_TEXTBOOK_CASES;
  std::string line, section;
  for (int number = 1; std::getline(in, line); ++number) {
    // Blank and '#' lines are skipped but still advance the line number.
    if (line.empty() || line[0] == '#') continue;
    // A header is a bracketed line with no space and at least one character inside, e.g. "[acid]"
    // gives section "acid"; rows before any header fall under the empty section name.
    if (line.size() > 2 && line.front() == '[' && line.back() == ']' &&
        line.find(' ') == std::string::npos) {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    Row row{number, {}};
    size_t from = 0;
    while (true) {
      // When no " | " remains, bar is npos and substr takes the rest of the line, so "a | b"
      // yields "a" then "b"; a '|' without the surrounding spaces stays inside its cell.
      const size_t bar = line.find(" | ", from);
      row.cells.push_back(Trim(line.substr(from, bar - from)));
      if (bar == std::string::npos) break;
      from = bar + 3;
    }
    sections[section].push_back(std::move(row));
  }
  return sections;
}

const std::map<std::string, std::vector<Row>>& Cases() {
  // The file is read once, on the first call, and the same map is shared by every test.
  static const auto cases = ReadCases();
  return cases;
}

// Items are joined by single spaces, an empty list giving ""; with a key, each item's field of
// that name is taken instead of the item itself.
std::string Joined(const Json& list, const char* key = nullptr) {
  std::string out;
  for (const Json& item : list) {
    if (!out.empty()) out += " ";
    out += key == nullptr ? item.get<std::string>() : item[key].get<std::string>();
  }
  return out;
}

// "K +1, Mn +7, O -2" from the "oxidation_states" list.
std::string States(const Json& states) {
  std::string out;
  for (const Json& s : states) {
    if (!out.empty()) out += ", ";
    out += s["element"].get<std::string>() + " " + s["state"].get<std::string>();
  }
  return out;
}

std::string Electrons(const Json& redox) {
  // A missing redox object reads as "null"; otherwise the field is dumped as JSON, so the number 5
  // compares as "5".
  return redox.is_null() ? "null" : redox["electrons"].dump();
}

// Goes through AnswerEquation and the English JSON report, the same path the command line's JSON
// takes.
Json EquationAnswer(const std::string& equation, Medium medium) {
  const Completion done = AnswerEquation(equation, false, medium);
  return Json::parse(EquationJson(done, notation::Language::kEnglish));
}

TEST(TextbookSet, OxidationStatesOfFormulas) {
  const std::vector<Row>& rows = Cases().at("formulas");
  // A near-empty or truncated section would otherwise pass trivially.
  EXPECT_GT(rows.size(), 200u);
  for (const Row& row : rows) {
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.cells[0]);
    ASSERT_GE(row.cells.size(), 2u);
    const FormulaInfo info = DescribeFormula(row.cells[0]);
    const Json j = Json::parse(FormulaJson(info, notation::Language::kEnglish));
    ASSERT_EQ(info.error.code, 0);
    EXPECT_EQ(States(j["oxidation_states"]), row.cells[1]);
    // Undecided where the rules cannot decide, and said so.
    const bool undecided = row.cells.size() > 2 && row.cells[2] == "undecided";
    // The key defaults to true when absent, so only rows whose third cell is "undecided" expect it
    // false.
    EXPECT_EQ(j.value("oxidation_states_decided", true), !undecided);
    // The states sum to the charge.
    BigRational sum = 0;
    for (const ElementState& s : info.states.entries) sum += s.state * s.atoms;
    EXPECT_EQ(sum, info.charge);
  }
}

TEST(TextbookSet, RedoxEquations) {
  for (const Row& row : Cases().at("redox")) {
    SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.cells[0]);
    // Three cells when the third is "null" (no redox object); otherwise seven: equation, result,
    // electrons, oxidised, reduced, oxidising agents, reducing agents.
    ASSERT_TRUE(row.cells.size() == 3 || row.cells.size() == 7);
    const Json j = EquationAnswer(row.cells[0], Medium::kNone);
    ASSERT_EQ(j["code"], 0) << j.value("message", "");
    EXPECT_EQ(j["result"], row.cells[1]);
    const Json& redox = j["redox"];
    if (row.cells[2] == "null") {
      EXPECT_TRUE(redox.is_null()) << redox.dump();
      continue;
    }
    ASSERT_FALSE(redox.is_null());
    EXPECT_EQ(Electrons(redox), row.cells[2]);
    EXPECT_EQ(Joined(redox["oxidised"]), row.cells[3]);
    EXPECT_EQ(Joined(redox["reduced"]), row.cells[4]);
    EXPECT_EQ(Joined(redox["oxidising_agents"]), row.cells[5]);
    EXPECT_EQ(Joined(redox["reducing_agents"]), row.cells[6]);
    EXPECT_TRUE(j["redox_detail"]["decided"].get<bool>());
  }
}

TEST(TextbookSet, CompletionsInTheThreeMedia) {
  const std::pair<const char*, Medium> media[] = {
      {"acid", Medium::kAcid}, {"base", Medium::kBase}, {"neutral", Medium::kNeutral}};
  for (const auto& [name, medium] : media) {
    for (const Row& row : Cases().at(name)) {
      SCOPED_TRACE(std::string(name) + ", line " + std::to_string(row.line) + ": " + row.cells[0]);
      ASSERT_GE(row.cells.size(), 3u);
      const Json j = EquationAnswer(row.cells[0], medium);
      EXPECT_EQ(j["medium"], name);
      // "cannot" marks a row with no balancing; its third cell must then appear in the message or
      // the explanation.
      if (row.cells[1] == "cannot") {
        // Nothing balances: the message names what stays off.
        EXPECT_NE(j["code"], 0);
        const std::string said = j.value("message", "") + " " + j.value("explanation", "");
        EXPECT_NE(said.find(row.cells[2]), std::string::npos) << said;
        continue;
      }
      ASSERT_EQ(j["code"], 0) << j.value("message", "");
      EXPECT_EQ(j["result"], row.cells[1]);
      // The added terms, each once, marked "added": true.
      std::string added;
      for (const Json& term : j["terms"]) {
        if (!term.value("added", false)) continue;
        if (!added.empty()) added += " ";
        added += term["text"].get<std::string>();
      }
      // With no added terms the expected cell is "-"; otherwise the added texts are joined by
      // spaces in term order.
      EXPECT_EQ(added.empty() ? "-" : added, row.cells[2]);
      if (row.cells.size() > 3) {
        EXPECT_EQ(Electrons(j["redox"]), row.cells[3]);
      }
    }
  }
}

// Every method's working of every equation and completion of the set ends
// at its answer, in both languages.
TEST(Textbook, WorkingEndsAtTheAnswer) {
  // Counted only on the Chinese pass, so each block is counted once rather than once per language.
  int oxidationNumber = 0, halfReaction = 0;
  for (const auto& [name, medium] : {std::pair{"redox", Medium::kNone},
                                     {"acid", Medium::kAcid},
                                     {"base", Medium::kBase},
                                     {"neutral", Medium::kNeutral}}) {
    for (const Row& row : Cases().at(name)) {
      SCOPED_TRACE(std::string(name) + ", line " + std::to_string(row.line) + ": " + row.cells[0]);
      const Completion done = AnswerEquation(row.cells[0], false, medium);
      // Rows that do not balance, such as the "cannot" completions, have no working to check.
      if (done.answer.code != 0) continue;
      for (const notation::Language language :
           {notation::Language::kChinese, notation::Language::kEnglish}) {
        const std::vector<StepBlock> steps = Steps(done.answer, language);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().method, Method::kAlgebraic);
        for (const StepBlock& block : steps) {
          EXPECT_EQ(block.coefficients, done.answer.coefficients) << MethodName(block.method);
          // Every method's last line must equal the algebraic working's last line, so all methods
          // end at the same written equation.
          EXPECT_EQ(block.lines.back(), steps.back().lines.back()) << MethodName(block.method);
          if (language == notation::Language::kChinese) {
            oxidationNumber += block.method == Method::kOxidationNumber;
            halfReaction += block.method == Method::kHalfReaction;
          }
        }
      }
    }
  }
  // The redox methods work most of the set, not a handful.
  EXPECT_GT(oxidationNumber, 60);
  // Fewer uses would mean the redox methods had stopped applying to most of the set.
  EXPECT_GT(halfReaction, 20);
}

}  // namespace
}  // namespace varnex::chemistry
