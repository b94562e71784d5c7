#include "notation/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace varnex::notation {
namespace {

std::string Escaped(std::string_view s) {
  std::string out;
  AppendJsonString(s, &out);
  return out;
}

// nlohmann's writer with invalid UTF-8 replaced: the reference the JSON lines
// have always been written with.
std::string Reference(std::string_view s) {
  return nlohmann::json(std::string(s))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TEST(JsonString, EscapesAndReplacements) {
  struct Case {
    std::string_view input;
    std::string_view expected;
  };
  using namespace std::string_view_literals;
  const Case cases[] = {
      {""sv, R"("")"sv},
      {"H2+O2=H2O"sv, R"("H2+O2=H2O")"sv},
      {"a\"b\\c"sv, R"("a\"b\\c")"sv},
      {"\b\t\n\f\r"sv, R"("\b\t\n\f\r")"sv},
      {"\x01\x1f\x7f"sv, "\"\\u0001\\u001f\x7f\""sv},
      {"a\0b"sv, R"("a\u0000b")"sv},
      {"H₂O ↑ Fe³⁺ 𝑥"sv, "\"H₂O ↑ Fe³⁺ 𝑥\""sv},
      // One U+FFFD for each bad lead byte; a cut sequence is one U+FFFD and
      // the byte that cut it is read afresh.
      {"\x80"sv, "\"\xEF\xBF\xBD\""sv},
      {"\xC0\xAF"sv, "\"\xEF\xBF\xBD\xEF\xBF\xBD\""sv},
      {"\xE4\xB8"
       "A"sv,
       "\"\xEF\xBF\xBD"
       "A\""sv},
      {"\xE4\xB8"sv, "\"\xEF\xBF\xBD\""sv},
      {"\xE0\x80\x80"sv, "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""sv},
      {"\xED\xA0\x80"sv, "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""sv},
      {"\xF4\x90\x80\x80"sv, "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""sv},
      {"\xF0\x9F\x98"sv, "\"\xEF\xBF\xBD\""sv},
      {"\xF0\x9F\x98\"\xFF"sv, "\"\xEF\xBF\xBD\\\"\xEF\xBF\xBD\""sv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
    EXPECT_EQ(Escaped(c.input), c.expected);
    EXPECT_EQ(Escaped(c.input), Reference(c.input));
  }
}

TEST(JsonString, AppendsAfterWhatIsThere) {
  std::string out = "{\"a\":";
  AppendJsonString("x\n", &out);
  EXPECT_EQ(out, "{\"a\":\"x\\n\"");
}

// Random texts weighted towards the bytes where writers go wrong: quotes,
// control bytes, UTF-8 leads and continuations, cut sequences.
TEST(JsonString, SameAsReferenceOnRandomBytes) {
  std::mt19937 random(22);
  const unsigned char kInteresting[] = {'"',  '\\', 0,    0x1f, 0x7f, 0x80, 0x8f, 0x90,
                                        0x9f, 0xa0, 0xbf, 0xc0, 0xc2, 0xdf, 0xe0, 0xe4,
                                        0xed, 0xef, 0xf0, 0xf4, 0xf5, 0xff, 'A',  ' '};
  for (int round = 0; round < 20000; ++round) {
    std::string s(random() % 12, '\0');
    for (char& c : s) {
      c = char(random() % 2 ? kInteresting[random() % sizeof kInteresting] : random() % 256);
    }
    ASSERT_EQ(Escaped(s), Reference(s)) << testing::PrintToString(s);
  }
}

// Plain bytes are passed over eight at a time: a byte to escape or check at
// every place of a word, after runs long and short, in strings written whole
// or in parts.
TEST(JsonString, SameAsReferenceAroundLongPlainRuns) {
  std::mt19937 random(7);
  const std::string_view kSpecial[] = {"\"",
                                       "\\",
                                       std::string_view("\0", 1),
                                       "\x1f",
                                       "\x7f",
                                       "\xC2\xB7",
                                       "\xE2\x82\x82",
                                       "\xE4\xB8",
                                       "\xED\xA0\x80",
                                       "\xF0\x9F\x98\x80",
                                       "\xFF"};
  for (int round = 0; round < 5000; ++round) {
    std::string s;
    for (int part = 0; part < 3; ++part) {
      s.append(random() % 20, char('a' + random() % 26));
      s.append(kSpecial[random() % std::size(kSpecial)]);
    }
    s.append(random() % 20, 'Z');
    ASSERT_EQ(Escaped(s), Reference(s)) << testing::PrintToString(s);
    std::string chars;
    AppendJsonChars(s, &chars);
    ASSERT_EQ("\"" + chars + "\"", Reference(s)) << testing::PrintToString(s);
  }
}

}  // namespace
}  // namespace varnex::notation
