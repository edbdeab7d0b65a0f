#pragma once

// Console lines: reading one bounded line at a time, and writing replies ended by CR LF.

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quintet {

/// Source of protocol lines.
class LineInput {
 public:
  virtual ~LineInput() = default;
  /// Blocks for the next line and returns it without its terminator; nothing once the input has ended.
  virtual std::optional<std::string> ReadLine() = 0;
};

/// Sink of protocol replies.
class LineOutput {
 public:
  virtual ~LineOutput() = default;
  /// Writes the text followed by CR LF and hands it on at once.
  virtual void WriteLine(std::string_view text) = 0;
};

/// Reads lines from a stream: CR, LF or CR LF end a line; a last line without terminator is returned.
/// A line longer than kMaxLineBytes is skipped whole, so a writer that never ends its line cannot make
/// the reader hold more than that.
class StreamLineInput final : public LineInput {
 public:
  static constexpr size_t kMaxLineBytes = size_t{64} << 10;

  explicit StreamLineInput(std::istream& in);
  std::optional<std::string> ReadLine() override;

  /// The bytes the reader has reserved for the line it is reading; never more than kMaxLineBytes.
  size_t BufferCapacity() const { return line_.capacity(); }

 private:
  std::istream& in_;
  std::string line_;  // the line being read, its storage taken once
  // A CR ends its line at once, so a manager that sends CR alone is not kept waiting;
  // an LF straight after it is then dropped as the second half of CR LF.
  bool drop_next_line_feed_ = false;
};

/// Writes each line with CR LF and flushes it.
class StreamLineOutput final : public LineOutput {
 public:
  explicit StreamLineOutput(std::ostream& out) : out_(out) {}
  void WriteLine(std::string_view text) override;

 private:
  std::ostream& out_;
};

}  // namespace quintet
