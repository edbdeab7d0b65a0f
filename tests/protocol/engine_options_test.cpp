/*
 * Tests the parsing of engine levels and command-line options. ReadLevel and ReadOddLevel accept
 * only plain unsigned decimal text, and ApplyCommandLine applies --max-depth and --strong to
 * SearchSettings while writing one line to the error stream for each argument it rejects.
 */
#include "protocol/engine_options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace quintet {
namespace {

// Even levels round down to the odd one below (8 gives 7, 14 gives 13). A leading zero is allowed,
// while signs, blanks, trailing characters, empty text and a number too big for the type give
// nothing.
TEST(ReadLevel, TakesOneToFifteenAndEvenNumbersAsTheOddBelow) {
  struct LevelCase {
    std::string_view text;
    std::optional<int32_t> level;
  };
  // clang-format off
  const LevelCase cases[] = {
      {"1", 1}, {"3", 3}, {"7", 7}, {"9", 9}, {"15", 15}, {"03", 3},
      {"2", 1}, {"8", 7}, {"14", 13},
      {"0", std::nullopt}, {"16", std::nullopt}, {"99", std::nullopt}, {"-3", std::nullopt}, {"+3", std::nullopt},
      {"$5", std::nullopt}, {"5x", std::nullopt}, {"5.0", std::nullopt}, {" 5", std::nullopt}, {"", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  // clang-format on
  for (const LevelCase& c : cases) EXPECT_EQ(ReadLevel(c.text), c.level) << '"' << c.text << '"';
}

// Unlike ReadLevel, an even number is refused rather than rounded, so 8 gives nothing.
TEST(ReadOddLevel, TakesOnlyOddNumbersFromOneToFifteen) {
  struct LevelCase {
    std::string_view text;
    std::optional<int32_t> level;
  };
  // clang-format off
  const LevelCase cases[] = {
      {"1", 1}, {"7", 7}, {"15", 15}, {"03", 3},
      {"2", std::nullopt}, {"8", std::nullopt}, {"14", std::nullopt},
      {"0", std::nullopt}, {"17", std::nullopt}, {"-3", std::nullopt}, {"+3", std::nullopt}, {" 5", std::nullopt},
      {"5x", std::nullopt}, {"", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  // clang-format on
  for (const LevelCase& c : cases) EXPECT_EQ(ReadOddLevel(c.text), c.level) << '"' << c.text << '"';
}

TEST(ApplyCommandLine, SetsTheLevelAndReportsAnythingElseWithoutChangingIt) {
  struct ArgumentsCase {
    std::vector<std::string_view> arguments;
    int32_t depth;
    std::string errors;
  };
  // Every rejected value prints this prefix, then the quoted value when one was given, then the
  // depth that stays in force.
  const std::string bad = "pbrain-quintet: --max-depth needs a number from 1 to 15";
  // The default depth is 7, and 10 becomes 9 as in ReadLevel. A bad second --max-depth keeps the 5
  // set by the first. An unknown option does not swallow the word after it, so "-d" and "3" are
  // reported separately.
  const ArgumentsCase cases[] = {
      {{}, 7, ""},
      {{"--max-depth", "3"}, 3, ""},
      {{"--max-depth=15"}, 15, ""},
      {{"--max-depth", "10"}, 9, ""},
      {{"--max-depth", "0"}, 7, bad + ", not \"0\"; the depth stays 7\n"},
      {{"--max-depth", "deep"}, 7, bad + ", not \"deep\"; the depth stays 7\n"},
      {{"--max-depth="}, 7, bad + ", not \"\"; the depth stays 7\n"},
      {{"--max-depth"}, 7, bad + "; the depth stays 7\n"},
      {{"--max-depth", "5", "--max-depth", "17"}, 5, bad + ", not \"17\"; the depth stays 5\n"},
      {{"-d", "3"},
       7,
       "pbrain-quintet: unknown argument \"-d\" ignored\npbrain-quintet: unknown argument \"3\" ignored\n"},
  };
  for (const ArgumentsCase& c : cases) {
    // Fresh settings for each case, so each expected depth is measured from the default 7.
    SearchSettings settings;
    std::ostringstream errors;
    ApplyCommandLine(c.arguments, settings, errors);
    EXPECT_EQ(settings.max_depth, c.depth) << c.errors;
    EXPECT_EQ(errors.str(), c.errors);
  }
}

TEST(ApplyCommandLine, StrongOrALevelTheLastGivenWins) {
  struct StrongCase {
    std::vector<std::string_view> arguments;
    bool strong;
    int32_t depth;
    std::string errors;
  };
  // The later of --strong and --max-depth decides strong, but a rejected --max-depth changes
  // nothing, so strong stays on. --strong=1 is refused as a whole and leaves strong off.
  const StrongCase cases[] = {
      {{"--strong"}, true, 7, ""},
      {{"--max-depth", "3", "--strong"}, true, 3, ""},
      {{"--strong", "--max-depth", "3"}, false, 3, ""},
      {{"--strong", "--max-depth", "0"},
       true,
       7,
       "pbrain-quintet: --max-depth needs a number from 1 to 15, not \"0\"; the depth stays 7\n"},
      {{"--strong=1"}, false, 7, "pbrain-quintet: --strong takes no value; ignored\n"},
  };
  for (const StrongCase& c : cases) {
    SearchSettings settings;
    std::ostringstream errors;
    ApplyCommandLine(c.arguments, settings, errors);
    EXPECT_EQ(settings.strong, c.strong) << c.errors;
    EXPECT_EQ(settings.max_depth, c.depth) << c.errors;
    EXPECT_EQ(errors.str(), c.errors);
  }
}

}  // namespace
}  // namespace quintet
