#include "platform/line_io.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quintet {
namespace {

/// Every line the input gives before it reports its end.
std::vector<std::string> ReadAll(LineInput& input) {
  std::vector<std::string> lines;
  while (auto line = input.ReadLine()) lines.push_back(*line);
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(StreamLineInput, CrOrLfOrCrLfEndsOneLine) {
  // clang-format off
  const LineCase cases[] = {
      {"LF", "START 20\nBEGIN\n", {"START 20", "BEGIN"}},
      {"CR LF", "START 20\r\nBEGIN\r\n", {"START 20", "BEGIN"}},
      {"CR", "START 20\rBEGIN\r", {"START 20", "BEGIN"}},
      {"mixed", "a\rb\nc\r\nd\n", {"a", "b", "c", "d"}},
      {"last line without terminator", "START 20\r\nBEGIN", {"START 20", "BEGIN"}},
      {"CR alone at the end", "TURN 1,1\r", {"TURN 1,1"}},
      {"empty lines", "\n\r\n\r\r", {"", "", "", ""}},
      {"LF CR is two terminators", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF is an empty line between", "a\r\r\nb", {"a", "", "b"}},
      {"no input", "", {}},
      {"bytes kept as they are", std::string("x\ty\x04z\0w\n", 8), {std::string("x\ty\x04z\0w", 7)}},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream stream(c.bytes);
    StreamLineInput input(stream);
    EXPECT_EQ(ReadAll(input), c.lines);
  }
}

TEST(StreamLineInput, AnLfArrivingAfterItsCrIsNotAnEmptyLine) {
  std::stringstream stream;
  StreamLineInput input(stream);
  stream << "BEGIN\r";
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>("BEGIN"));
  stream << "\nTURN 3,4\r";
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>("TURN 3,4"));
  stream << "\n\nDONE\n";
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>(""));
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>("DONE"));
}

TEST(StreamLineInput, KeepsReportingTheEndOfInput) {
  std::istringstream stream("END\r\n");
  StreamLineInput input(stream);
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>("END"));
  EXPECT_EQ(input.ReadLine(), std::nullopt);
  EXPECT_EQ(input.ReadLine(), std::nullopt);
}

TEST(StreamLineOutput, EndsEveryLineWithCrLf) {
  std::ostringstream stream;
  StreamLineOutput output(stream);
  output.WriteLine("OK");
  output.WriteLine("10,10");
  output.WriteLine("");
  EXPECT_EQ(stream.str(), "OK\r\n10,10\r\n\r\n");
}

}  // namespace
}  // namespace quintet
