/*
 * Checks JsonWriter's chained calls and JsonString. The writer puts commas between members and
 * elements at every depth. JsonString escapes quotes, backslashes and control bytes, and replaces
 * each byte of an invalid UTF-8 sequence with U+FFFD.
 */
#include "game/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace quintet {
namespace {

TEST(JsonWriter, NestsObjectsAndArraysWithTheirCommas) {
  JsonWriter json;
  json.BeginObject().Key("moves").BeginArray();
  json.BeginObject().Key("square").String("j11").Key("score").Number(-5).EndObject();
  json.BeginObject().Key("square").String("k10").Key("exact").Bool(false).EndObject();
  // Null writes null, and an array opened and closed at once gives [] with no comma inside.
  json.EndArray().Key("summary").Null().Key("empty").BeginArray().EndArray().EndObject();
  EXPECT_EQ(json.Text(),
            R"({"moves":[{"square":"j11","score":-5},{"square":"k10","exact":false}],"summary":null,"empty":[]})");
}

TEST(JsonWriter, StringsAreEscapedAndAlwaysValidUtf8) {
  struct StringCase {
    std::string text;
    std::string json;
  };
  const StringCase cases[] = {
      {"plain", R"("plain")"},
      {"a \"b\" \\ c", R"("a \"b\" \\ c")"},
      {"line\r\nnext\ttab", R"("line\r\nnext\ttab")"},
      {"\x1b]0;title\x07", R"("\u001b]0;title\u0007")"},
      {"Gr\xc3\xbc\xc3\x9f \xe2\x80\x93 \xf0\x9f\x98\x80", "\"Gr\xc3\xbc\xc3\x9f \xe2\x80\x93 \xf0\x9f\x98\x80\""},
      {"cut \xe2\x80", R"("cut \ufffd\ufffd")"},            // a character cut short
      {"\xc0\xaf overlong", R"("\ufffd\ufffd overlong")"},  // an overlong slash
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},          // a surrogate
      {std::string("nul\0byte", 8), R"("nul\u0000byte")"},
  };
  // Valid two-, three- and four-byte characters pass as raw bytes; CR, LF and tab get short
  // escapes, while other control bytes and NUL become a backslash-u escape with four hex digits.
  for (const StringCase& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

}  // namespace
}  // namespace quintet
