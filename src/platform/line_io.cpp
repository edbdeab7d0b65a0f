/*
 * Reads lines byte by byte from the stream's buffer into one reused string, and writes each reply
 * ending in CR LF, flushed at once. The CR-seen flag persists across calls, so a CR LF split
 * between two reads still ends only one line.
 */
#include "platform/line_io.h"

namespace quintet {

StreamLineInput::StreamLineInput(std::istream& in) : in_(in) { line_.reserve(kMaxLineBytes); }

std::optional<std::string> StreamLineInput::ReadLine() {
  std::streambuf& buffer = *in_.rdbuf();
  constexpr auto kEnd = std::char_traits<char>::eof();
  line_.clear();
  bool read_any = false;
  bool too_long = false;  // the line has passed the limit: the rest of it is read and dropped
  for (;;) {
    const auto next = buffer.sbumpc();
    if (next == kEnd) break;
    const char c = std::char_traits<char>::to_char_type(next);
    if (drop_next_line_feed_) {
      drop_next_line_feed_ = false;
      if (c == '\n') continue;
    }
    read_any = true;
    if (c == '\r' || c == '\n') {
      drop_next_line_feed_ = c == '\r';
      if (!too_long) return line_;
      too_long = false;
      read_any = false;
      line_.clear();
      continue;
    }
    // A line of exactly kMaxLineBytes is kept; the next non-terminator byte, say the 65537th,
    // marks it too long, and every byte up to the terminator is dropped.
    if (line_.size() == kMaxLineBytes) too_long = true;
    if (!too_long) line_.push_back(c);
  }
  if (!read_any || too_long) return std::nullopt;
  return line_;
}

void StreamLineOutput::WriteLine(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  out_.write("\r\n", 2);
  out_.flush();
}

}  // namespace quintet
