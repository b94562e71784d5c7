// An independent reading of equation texts, for judging the engine's answers.
//
// It splits a text into sides and terms, multiplies out bracket groups
// recursively (the engine edits its text in place) and counts atoms with
// whole-number arithmetic of its own. It shares no code and no table with the
// engine; it is meant to be slow and obvious rather than fast.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnex::fuzz {

// Numbers saturate here, so that no digit run or product can overflow.
inline constexpr int64_t kHuge = int64_t(1) << 40;

struct Atom {
  std::string symbol;  // empty for digits that follow no symbol: (2H)3 gives 6H3
  int64_t count;
};

// The text with every group multiplied out and every bracket removed, as the
// engine's expansion defines it: Fe4(Fe(CN)6)3 gives Fe4Fe3C18N18, (OH)02
// gives O02H02. largest is the largest number typed, produced or left in the
// flat text. False when the brackets do not pair up.
bool Flatten(std::string_view text, std::string* flat, int64_t* largest);

// Reads a flat term (no brackets) as symbols with optional counts. False on
// a character that can stand in no term.
bool ReadAtoms(std::string_view flat, std::vector<Atom>* atoms);

// Cuts a text at its one "=" into two sides and each side at "+" into terms,
// dropping empty pieces. False unless the text holds exactly one "=".
bool SplitSides(std::string_view text, std::vector<std::string> sides[2]);

// Whether a result text (coefficients in front of terms, "+" and one "=") is
// balanced, in lowest terms, with every written coefficient at least 2 and
// without leading zeros. Returns "" when it is, else what is wrong.
std::string CheckBalanced(std::string_view result);

// Judges the engine's code, result text and expanded text for one input;
// returns "" when they hold, else what is wrong.
std::string CheckOutcome(std::string_view input, int code, std::string_view result,
                         std::string_view expanded);

}  // namespace varnex::fuzz
