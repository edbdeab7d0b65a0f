#pragma once

// Text from outside made safe to show on a terminal, whole or quoted.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace quintet {

/// How many characters of a line from outside a message quotes; a longer line ends in "...".
constexpr size_t kQuotedCharacters = 40;

/// The length of the well-formed UTF-8 character that the text starts with (1 to 4 bytes); 0 when the
/// text is empty or its first bytes begin no such character (a stray continuation byte, an overlong
/// form, a surrogate, a code point beyond U+10FFFF, a character cut short).
size_t Utf8CharacterLength(std::string_view text);

/// Text from outside (a brain's reply or name, a record's line) as a terminal may show it: escape
/// sequences (CSI, OSC and the other strings up to BEL or ST, two- and three-byte ESC sequences, and
/// their C1 forms), every other control character and the direction embeddings, overrides and isolates
/// (U+202A to U+202E, U+2066 to U+2069) are dropped, well-formed UTF-8 is kept whole and each byte that
/// is not is shown as U+FFFD. At most max_characters characters are kept; a longer text
/// ends in "..." after them.
std::string ShownText(std::string_view text, size_t max_characters = std::numeric_limits<size_t>::max());

}  // namespace quintet
