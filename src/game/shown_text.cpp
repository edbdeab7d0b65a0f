#include "game/shown_text.h"

#include <cstdint>

namespace quintet {
namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD
constexpr std::string_view kEllipsis = "...";

constexpr unsigned char kEscape = 0x1b;
constexpr unsigned char kBell = 0x07;

unsigned char Byte(std::string_view text, size_t at) { return static_cast<unsigned char>(text[at]); }

bool IsContinuation(unsigned char byte) { return (byte & 0xc0) == 0x80; }

/// The code point of a character that Utf8CharacterLength has found well formed.
uint32_t CodePoint(std::string_view text, size_t length) {
  const unsigned char lead = Byte(text, 0);
  uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1fu : length == 3 ? lead & 0x0fu : lead & 0x07u;
  for (size_t i = 1; i < length; ++i) code = code << 6 | (Byte(text, i) & 0x3fu);
  return code;
}

/// The kinds of escape that a terminal acts on.
enum class Introducer { kNone, kControlSequence, kString };

/// What the character after ESC, or the C1 control itself (U+0080 to U+009F), begins: CSI ('[' or
/// U+009B), or a string ended by BEL or ST: OSC (']'), DCS ('P'), SOS ('X'), PM ('^'), APC ('_').
Introducer IntroducerOf(uint32_t code) {
  if (code == '[' || code == 0x9b) return Introducer::kControlSequence;
  if (code == ']' || code == 'P' || code == 'X' || code == '^' || code == '_') return Introducer::kString;
  if (code == 0x9d || code == 0x90 || code == 0x98 || code == 0x9e || code == 0x9f) return Introducer::kString;
  return Introducer::kNone;
}

/// Past a control sequence's parameter and intermediate bytes (0x20 to 0x3F) and its final byte (0x40
/// to 0x7E); a byte of neither kind ends it early and is then read as text.
size_t AfterControlSequence(std::string_view text, size_t at) {
  while (at < text.size() && Byte(text, at) >= 0x20 && Byte(text, at) <= 0x3f) ++at;
  if (at < text.size() && Byte(text, at) >= 0x40 && Byte(text, at) <= 0x7e) ++at;
  return at;
}

/// Past a string's end: BEL, ESC '\' or the C1 ST (U+009C); an ESC of another sequence ends the string
/// as well, and begins that sequence. A string never ended runs to the end of the text.
size_t AfterString(std::string_view text, size_t at) {
  while (at < text.size()) {
    const unsigned char byte = Byte(text, at);
    if (byte == kBell) return at + 1;
    if (byte == kEscape) return at + 1 < text.size() && text[at + 1] == '\\' ? at + 2 : at;
    if (byte == 0xc2 && at + 1 < text.size() && Byte(text, at + 1) == 0x9c) return at + 2;
    ++at;
  }
  return at;
}

/// Past an escape sequence whose introducing ESC ends just before at: CSI, a string, or ESC with its
/// intermediate bytes (0x20 to 0x2F) and one final byte (0x30 to 0x7E). A lone ESC is dropped alone.
size_t AfterEscape(std::string_view text, size_t at) {
  if (at >= text.size()) return at;
  switch (IntroducerOf(Byte(text, at))) {
    case Introducer::kControlSequence: return AfterControlSequence(text, at + 1);
    case Introducer::kString: return AfterString(text, at + 1);
    case Introducer::kNone: break;
  }
  while (at < text.size() && Byte(text, at) >= 0x20 && Byte(text, at) <= 0x2f) ++at;
  if (at < text.size() && Byte(text, at) >= 0x30 && Byte(text, at) <= 0x7e) ++at;
  return at;
}

/// The embeddings, overrides and isolates (U+202A to U+202E, U+2066 to U+2069): on a terminal that lays out
/// text in both directions, one would reorder whatever is shown after it, a message's own words included.
bool ReordersText(uint32_t code) { return (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069); }

}  // namespace

size_t Utf8CharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const unsigned char lead = Byte(text, 0);
  if (lead < 0x80) return 1;
  const size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                        : lead >= 0xe0 && lead <= 0xef ? 3
                        : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                       : 0;
  if (length == 0 || text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(Byte(text, i))) return 0;
  }
  const uint32_t code = CodePoint(text, length);
  if (length == 3 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) return 0;
  if (length == 4 && (code < 0x10000 || code > 0x10ffff)) return 0;
  return length;
}

std::string ShownText(std::string_view text, size_t max_characters) {
  std::string shown;
  size_t characters = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8CharacterLength(text.substr(at));
    std::string_view character = length == 0 ? kReplacement : text.substr(at, length);
    const uint32_t code = length == 0 ? 0xfffd : CodePoint(character, length);
    at += length == 0 ? 1 : length;
    if (code == kEscape) {
      at = AfterEscape(text, at);
      continue;
    }
    if (code >= 0x80 && code <= 0x9f) {
      const Introducer introducer = IntroducerOf(code);
      if (introducer == Introducer::kControlSequence) at = AfterControlSequence(text, at);
      if (introducer == Introducer::kString) at = AfterString(text, at);
      continue;
    }
    if (code < 0x20 || code == 0x7f || ReordersText(code)) continue;
    if (characters == max_characters) {
      shown += kEllipsis;
      break;
    }
    shown += character;
    ++characters;
  }
  return shown;
}

}  // namespace quintet
