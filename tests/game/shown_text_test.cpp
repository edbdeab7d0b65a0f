/*
 * Checks ShownText, which turns untrusted text into something safe to print on a terminal. It
 * drops escape and control sequences, C0 and C1 controls, and direction embeddings, overrides and
 * isolates. It keeps valid UTF-8 characters whole and puts the three-byte replacement character EF
 * BF BD in place of each byte that does not begin a valid character. The second test covers the
 * two-argument form, which keeps at most kQuotedCharacters shown characters and adds "..." when
 * more would follow.
 */
#include "game/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quintet {
namespace {

// Each case gives an input and the exact output expected. A sequence goes whole, parameters and
// intermediates included. An OSC, DCS, PM or APC string that is never ended swallows the rest of
// the input, so "a\x1b]0;title and more" leaves only "a". A control that cuts a CSI short is
// dropped along with it.
TEST(ShownText, DropsWhatWouldDriveTheTerminalAndKeepsUtf8Whole) {
  struct ShownCase {
    const char* what;
    std::string text;
    std::string shown;
  };
  // clang-format off
  const ShownCase cases[] = {
      {"plain text", "10,10 I resign?", "10,10 I resign?"},
      {"a title set, the screen cleared", "\x1b]0;pwned\x07\x1b[2Jzz", "zz"},
      {"the same with blanks between", "\x1b]0;pwned\x07 \x1b[2J zz", "  zz"},
      {"OSC ended by ST", "a\x1b]8;;http://x\x1b\\link\x1b]8;;\x1b\\b", "alinkb"},
      {"OSC never ended", "a\x1b]0;title and more", "a"},
      {"DCS, PM and APC strings", "a\x1bPq#0\x1b\\b\x1b^pm\x07" "c\x1b_apc\x07" "d", "abcd"},
      {"CSI with parameters and intermediates", "a\x1b[1;31mred\x1b[0m\x1b[?25l\x1b[ qb", "aredb"},
      {"CSI cut short by a control", "a\x1b[12\nb", "ab"},
      {"two- and three-byte ESC sequences", "a\x1b" "c\x1b(B\x1b#8\x1b" "7b", "ab"},
      {"ESC at the end", "ab\x1b", "ab"},
      {"C0 controls and DEL", std::string("a\tb\r\nc\x07\x08\x7f\0d", 11), "abcd"},
      {"C1 CSI in UTF-8", "a\xc2\x9b" "2Jb", "ab"},
      {"C1 OSC to C1 ST", "a\xc2\x9d" "0;pwned\xc2\x9c" "b", "ab"},
      {"other C1 controls", "a\xc2\x85\xc2\x8d" "b", "ab"},
      {"C1 APC to C1 ST", "a\xc2\x9f" "apc\xc2\x9c" "b", "ab"},
      {"C1 DCS, SOS and PM strings", "a\xc2\x90" "q\xc2\x9c" "b\xc2\x98" "sos\x07" "c\xc2\x9e" "pm\xc2\x9c" "d", "abcd"},
      {"direction embeddings and overrides", "a\xe2\x80\xaa" "b\xe2\x80\xab" "c\xe2\x80\xac" "d\xe2\x80\xad" "e\xe2\x80\xae" "f", "abcdef"},
      {"direction isolates", "a\xe2\x81\xa6" "b\xe2\x81\xa7" "c\xe2\x81\xa8" "d\xe2\x81\xa9" "e", "abcde"},
      {"their neighbours kept", "\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa", "\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
      {"UTF-8 kept whole", "Ji\xc5\x99\xc3\xad \xe2\x80\xa6 \xf0\x9f\x8e\xb2", "Ji\xc5\x99\xc3\xad \xe2\x80\xa6 \xf0\x9f\x8e\xb2"},
      {"a stray byte", "a\xff" "b", "a\xef\xbf\xbd" "b"},
      {"raw 8-bit CSI", "a\x9b" "2J", "a\xef\xbf\xbd" "2J"},
      {"raw 8-bit APC, shown as text", "a\x9f" "apc", "a\xef\xbf\xbd" "apc"},
      {"a character cut short", "a\xe2\x80", "a\xef\xbf\xbd\xef\xbf\xbd"},
      {"an overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"a surrogate", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
  };
  // clang-format on
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The invalid cases show one replacement per bad byte, not one per bad sequence: a cut-short
    // three-byte character gives two, and a surrogate gives three. A raw 0x9b or 0x9f byte is not
    // a UTF-8 C1 control, so it becomes a replacement and the text after it stays.
    EXPECT_EQ(ShownText(c.text), c.shown);
  }
}

// The limit counts characters left after dropping, not bytes. A line of exactly kQuotedCharacters
// comes back unchanged, while one character more gives the first kQuotedCharacters followed by
// "...". Dropped controls and direction marks take no part of the count.
TEST(ShownText, QuotesAShortPrefixOfALongLineInWholeCharacters) {
  struct QuoteCase {
    const char* what;
    std::string text;
    std::string shown;
  };
  // Holds kQuotedCharacters one-byte characters, the longest input shown uncut.
  const std::string forty(kQuotedCharacters, '7');
  // With three-byte characters, a cut by bytes would land inside a character. The expected output
  // ends at exactly kQuotedCharacters whole dashes.
  const std::string forty_dashes = [] {
    std::string dashes;
    for (size_t i = 0; i < kQuotedCharacters; ++i) dashes += "\xe2\x80\x94";  // U+2014, three bytes each
    return dashes;
  }();
  // clang-format off
  const QuoteCase cases[] = {
      {"just short enough", forty, forty},
      {"one more", forty + "8", forty + "..."},
      {"64 KiB", std::string(65536, 'x'), std::string(kQuotedCharacters, 'x') + "..."},
      {"counted in characters, cut between them", forty_dashes + "\xe2\x80\x94", forty_dashes + "..."},
      {"dropped codes are not counted", "\x1b[2J" + forty + "\r\n", forty},
      {"nor dropped direction overrides", "\xe2\x80\xae" + forty + "\xe2\x81\xa6", forty},
  };
  // clang-format on
  for (const QuoteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A 64 KiB input still yields only the prefix and "...".
    EXPECT_EQ(ShownText(c.text, kQuotedCharacters), c.shown);
  }
}

}  // namespace
}  // namespace quintet
