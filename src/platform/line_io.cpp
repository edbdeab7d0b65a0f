#include "platform/line_io.h"

namespace quintet {

std::optional<std::string> StreamLineInput::ReadLine() {
  std::streambuf& buffer = *in_.rdbuf();
  constexpr auto kEnd = std::char_traits<char>::eof();
  std::string line;
  bool read_any = false;
  for (;;) {
    const auto next = buffer.sbumpc();
    if (next == kEnd) break;
    const char c = std::char_traits<char>::to_char_type(next);
    if (drop_next_line_feed_) {
      drop_next_line_feed_ = false;
      if (c == '\n') continue;
    }
    read_any = true;
    if (c == '\r') {
      drop_next_line_feed_ = true;
      return line;
    }
    if (c == '\n') return line;
    line.push_back(c);
  }
  if (!read_any) return std::nullopt;
  return line;
}

void StreamLineOutput::WriteLine(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  out_.write("\r\n", 2);
  out_.flush();
}

}  // namespace quintet
