/*
 * Tests of StreamLineInput and StreamLineOutput. Each input case wraps bytes in a std::istream,
 * drains it through ReadAll and compares the lines it gets with the expected ones. The cases cover
 * CR, LF and CR LF endings, lines over kMaxLineBytes being dropped, a 100 MiB line that
 * RepeatedByteStream makes as it is read without holding it, an LF that arrives in a later write
 * than its CR, and the end of input being reported more than once. The last test checks that
 * output ends each line with CR LF.
 */
#include "platform/line_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace quintet {
namespace {

/// Every line the input gives before it reports its end.
std::vector<std::string> ReadAll(LineInput& input) {
  std::vector<std::string> lines;
  while (auto line = input.ReadLine()) lines.push_back(*line);
  return lines;
}

/// The lines with each long one shown by its length, so a failure stays readable.
std::vector<std::string> Abbreviated(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    // Lines of up to 64 bytes are shown whole. A 65537-byte line becomes "<65537 bytes>".
    if (line.size() <= 64) continue;
    std::string shown = "<";
    shown += std::to_string(line.size());
    shown += " bytes>";
    line = shown;
  }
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
    // A fresh stream and reader for each case, so no leftover state, such as a pending CR, carries
    // from one case into the next.
    SCOPED_TRACE(c.name);
    std::istringstream stream(c.bytes);
    StreamLineInput input(stream);
    EXPECT_EQ(ReadAll(input), c.lines);
  }
}

TEST(StreamLineInput, DropsALineOverTheLimitWithItsTerminator) {
  constexpr size_t kMax = StreamLineInput::kMaxLineBytes;
  const std::string at_limit(kMax, 'x');
  const std::string over_limit(kMax + 1, 'x');
  // clang-format off
  const LineCase cases[] = {
      {"a line of exactly the limit is kept", at_limit + "\nBEGIN\n", {at_limit, "BEGIN"}},
      {"one byte more is dropped", over_limit + "\nSTART 20\n", {"START 20"}},
      {"ended by CR LF, its LF is no line", over_limit + "\r\nBEGIN\r\n", {"BEGIN"}},
      {"ended by CR alone", over_limit + "\rBEGIN", {"BEGIN"}},
      {"an empty line after it is kept", over_limit + "\n\nBEGIN\n", {"", "BEGIN"}},
      {"two in a row", over_limit + "\n" + over_limit + "\nBEGIN\n", {"BEGIN"}},
      {"at the end of the input", "BEGIN\n" + over_limit, {"BEGIN"}},
      // The limit as docs/protocol.md gives it, whatever the constant says.
      {"64 KiB is kept", std::string(65536, 'y') + "\nBEGIN\n", {std::string(65536, 'y'), "BEGIN"}},
      {"64 KiB and one byte is dropped", std::string(65537, 'y') + "\nBEGIN\n", {"BEGIN"}},
  };
  // clang-format on
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::istringstream stream(c.bytes);
    StreamLineInput input(stream);
    // Both sides are abbreviated, so a mismatch in a long line shows as two differing lengths
    // instead of kilobytes of 'x'.
    EXPECT_EQ(Abbreviated(ReadAll(input)), Abbreviated(c.lines));
  }
}

/// A stream of one byte repeated, then a tail, made as it is read: a line of any length without the
/// memory to hold it.
class RepeatedByteStream final : public std::streambuf {
 public:
  // left_ counts the repeated bytes not yet handed out. chunk_ is filled once and handed out again
  // on each refill.
  RepeatedByteStream(char byte, size_t count, std::string tail) : left_(count), tail_(std::move(tail)) {
    chunk_.fill(byte);
  }

 protected:
  // Hands out full chunks while bytes are left, then the tail once, then end of file. For 100 <<
  // 20 = 104857600 bytes and 65536-byte chunks, that is 1600 refills before the tail.
  int_type underflow() override {
    if (left_ > 0) {
      const size_t size = std::min(left_, chunk_.size());
      left_ -= size;
      setg(chunk_.data(), chunk_.data(), chunk_.data() + size);
    } else if (!tail_given_ && !tail_.empty()) {
      tail_given_ = true;
      setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
    } else {
      return traits_type::eof();
    }
    // Returns the first byte without moving past it, as underflow must.
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::array<char, 1 << 16> chunk_;
  size_t left_;
  std::string tail_;
  bool tail_given_ = false;
};

TEST(StreamLineInput, AHundredMegabyteLineKeepsTheBufferWithinTheLimit) {
  struct EndlessCase {
    const char* name;
    std::string tail;
    std::vector<std::string> lines;
  };
  const EndlessCase cases[] = {
      {"never ended", "", {}},
      {"then ended and followed by a command", "\r\nTURN 3,4\r\n", {"TURN 3,4"}},
  };
  for (const EndlessCase& c : cases) {
    SCOPED_TRACE(c.name);
    RepeatedByteStream bytes('x', size_t{100} << 20, c.tail);
    std::istream stream(&bytes);
    StreamLineInput input(stream);
    EXPECT_EQ(Abbreviated(ReadAll(input)), c.lines);
    // If the dropped line had been gathered into the buffer, its capacity would have grown far
    // past the limit.
    EXPECT_LE(input.BufferCapacity(), StreamLineInput::kMaxLineBytes);
  }
}

TEST(StreamLineInput, AnLfArrivingAfterItsCrIsNotAnEmptyLine) {
  std::stringstream stream;
  StreamLineInput input(stream);
  // Only "BEGIN\r" is there yet, so the CR must end the line at once without waiting for a
  // possible LF.
  stream << "BEGIN\r";
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>("BEGIN"));
  // This LF completes the earlier CR LF and gives no empty line.
  stream << "\nTURN 3,4\r";
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>("TURN 3,4"));
  // The first LF completes TURN's CR LF. The second LF is a real empty line.
  stream << "\n\nDONE\n";
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>(""));
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>("DONE"));
}

TEST(StreamLineInput, KeepsReportingTheEndOfInput) {
  std::istringstream stream("END\r\n");
  StreamLineInput input(stream);
  EXPECT_EQ(input.ReadLine(), std::optional<std::string>("END"));
  EXPECT_EQ(input.ReadLine(), std::nullopt);
  // Reading again after the end keeps giving nullopt instead of failing or blocking.
  EXPECT_EQ(input.ReadLine(), std::nullopt);
}

TEST(StreamLineOutput, EndsEveryLineWithCrLf) {
  std::ostringstream stream;
  StreamLineOutput output(stream);
  output.WriteLine("OK");
  output.WriteLine("10,10");
  // An empty line is written as a bare CR LF.
  output.WriteLine("");
  EXPECT_EQ(stream.str(), "OK\r\n10,10\r\n\r\n");
}

}  // namespace
}  // namespace quintet
