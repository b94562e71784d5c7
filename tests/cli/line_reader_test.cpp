#include "cli/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace varnex::cli {
namespace {

using Lines = std::vector<std::string>;

Lines ReadAll(const std::string& input) {
  std::istringstream in(input);
  Lines lines;
  std::string line;
  while (ReadLine(in, line)) lines.push_back(line);
  EXPECT_FALSE(in.bad());
  return lines;
}

TEST(CliLineReader, StripsOnlyTheTerminator) {
  static const struct {
    std::string input;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},  // last line without terminator
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"\n\r\n\n", {"", "", ""}},  // empty lines are equations too
      {"a\rb\n", {"a\rb"}},        // "\r" inside a line is data
      {"a\r\r\n", {"a\r"}},        // one "\r" belongs to the terminator
      {"a\r", {"a\r"}},            // a lone "\r" at the end is no terminator
      {std::string("H\0=\xff\n", 5), {std::string("H\0=\xff", 4)}},
      {" a \n", {" a "}},  // spaces are kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    EXPECT_EQ(ReadAll(c.input), c.lines);
  }
}

TEST(CliLineReader, LongLineAfterShortOnes) {
  const std::string longLine(3 << 20, 'H');
  EXPECT_EQ(ReadAll("a\n" + longLine + "\r\nb\n"), (Lines{"a", longLine, "b"}));
}

}  // namespace
}  // namespace varnex::cli
