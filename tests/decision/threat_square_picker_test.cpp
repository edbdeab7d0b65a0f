/*
 * Pins down how PickThreatSquare chooses a square from a ThreatList in its three modes, and how
 * many random draws it makes. A scripted generator returns queued values and records the maximum
 * of every draw, which fixes both the choice and the number of draws. A seeded generator then
 * checks that repeated picks spread evenly over the pool. The picker writes its result through x
 * and y and leaves them untouched when the list is empty.
 */
#include "decision/threat_square_picker.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/random_source.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::ScriptedRandom;

constexpr int32_t E = END_SQUARE;
constexpr int32_t G = GAP_SQUARE;

// Takes neighbours before the marks, so the tables stay short. ThreatSquare's own order is x, y,
// kind, repeated, contested, neighbours.
ThreatSquare Entry(int32_t x, int32_t y, int32_t kind, int32_t neighbours = 0, int32_t repeated = 0,
                   int32_t contested = 0) {
  return ThreatSquare{x, y, kind, repeated, contested, neighbours};
}
ThreatSquare Repeated(int32_t x, int32_t y, int32_t kind, int32_t neighbours) {
  return Entry(x, y, kind, neighbours, 1, 0);
}
ThreatSquare Contested(int32_t x, int32_t y, int32_t kind, int32_t neighbours) {
  return Entry(x, y, kind, neighbours, 0, 1);
}

struct PickCase {
  std::string name;
  ThreatList list;
  int32_t mode;
  std::vector<int32_t> script;       // values the generator returns
  std::vector<int32_t> draw_maxima;  // every draw the picker makes, by its max
  int32_t x;
  int32_t y;
};

// In a marked mode the pool holds the marked entries, or the whole list when none is marked; only
// the marked pool keeps just the entries with the most neighbours, among which gaps win. A draw of
// max n chooses among n + 1 entries. For example, the gaps (2, 2) and (4, 4) tie at 2 neighbours,
// so a draw of max 1 returning 1 gives (4, 4). Plain mode ignores marks and neighbours: it takes
// the last gap without a draw, or else draws over the whole list.
TEST(PickThreatSquare, ChoosesByMarkNeighboursAndKindWithOneDrawAtMost) {
  // clang-format off
  const std::vector<PickCase> cases = {
      {"a lone end square, plain: drawn over one", {Entry(3, 4, E)}, PICK_PLAIN, {}, {0}, 3, 4},
      {"a lone gap square, plain: taken without a draw", {Entry(3, 4, G)}, PICK_PLAIN, {}, {}, 3, 4},
      {"a lone marked entry, repeated: drawn over one", {Repeated(3, 4, G, 2)}, PICK_REPEATED, {}, {0}, 3, 4},
      {"a lone unmarked entry, contested: drawn over the list", {Entry(3, 4, G)}, PICK_CONTESTED, {}, {0}, 3, 4},
      {"contested: the one marked entry wins over stronger unmarked ones",
       {Entry(2, 2, G, 5), Contested(3, 3, E, 1), Entry(4, 4, G, 8)}, PICK_CONTESTED, {}, {0}, 3, 3},
      {"repeated: the square with most neighbours wins whatever the kinds",
       {Repeated(5, 5, G, 2), Repeated(7, 7, E, 3), Repeated(5, 5, G, 2), Repeated(7, 7, E, 3)}, PICK_REPEATED,
       {1}, {1}, 7, 7},
      {"repeated: one gap among four best entries is taken after a draw over one",
       {Repeated(2, 2, E, 1), Repeated(3, 3, G, 1), Repeated(4, 4, E, 1), Repeated(5, 5, E, 1)}, PICK_REPEATED,
       {}, {0}, 3, 3},
      {"a gap with fewer neighbours is not preferred",
       {Repeated(2, 2, G, 1), Repeated(3, 3, E, 2), Repeated(4, 4, E, 2)}, PICK_REPEATED, {1}, {1}, 4, 4},
      {"several best gaps: drawn among the gaps in list order",
       {Repeated(2, 2, G, 2), Repeated(3, 3, E, 2), Repeated(4, 4, G, 2), Repeated(6, 6, G, 1)}, PICK_REPEATED,
       {1}, {1}, 4, 4},
      {"marked entries without neighbours still form the pool",
       {Entry(2, 2, E), Contested(3, 3, E, 0)}, PICK_CONTESTED, {}, {0}, 3, 3},
      {"plain: the last gap square, entries 2 and 5 being gaps, without a draw",
       {Repeated(1, 1, E, 8), Entry(2, 2, G), Entry(3, 3, E), Entry(4, 4, E), Entry(5, 5, G), Entry(6, 6, E)},
       PICK_PLAIN, {}, {}, 5, 5},
      {"plain: marks and neighbours play no part",
       {Entry(2, 2, E, 8, 1, 1), Entry(3, 3, E), Entry(4, 4, E)}, PICK_PLAIN, {2}, {2}, 4, 4},
      {"repeated with no entry marked: drawn over the whole list, gaps included",
       {Contested(2, 2, E, 3), Entry(3, 3, G), Entry(4, 4, E)}, PICK_REPEATED, {1}, {2}, 3, 3},
      {"contested with no entry marked: drawn over the whole list",
       {Repeated(2, 2, E, 3), Repeated(2, 2, E, 3), Entry(4, 4, G)}, PICK_CONTESTED, {2}, {2}, 4, 4},
  };
  // clang-format on
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedRandom random;
    for (int32_t value : c.script) random.Push(value);
    // Start from a square no case expects, so a pick that never writes x and y shows.
    int32_t x = -7;
    int32_t y = -7;
    PickThreatSquare(c.list, c.mode, random, x, y);
    // The maxima show how many draws were made and over what range, not just the result.
    EXPECT_EQ(random.draw_maxima, c.draw_maxima);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(PickThreatSquare, EmptyListDrawsNothingAndLeavesTheSquare) {
  for (int32_t mode : {PICK_PLAIN, PICK_REPEATED, PICK_CONTESTED}) {
    SCOPED_TRACE(mode);
    ScriptedRandom random;
    int32_t x = 7;
    int32_t y = 9;
    // With nothing to pick from, x and y keep whatever the caller put there.
    PickThreatSquare({}, mode, random, x, y);
    EXPECT_TRUE(random.draw_maxima.empty());
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
  }
}

/// How often each square is chosen over many calls with one seeded generator.
std::map<std::pair<int32_t, int32_t>, double> Frequencies(const ThreatList& list, int32_t mode, int32_t trials) {
  // A fixed seed makes the counted frequencies the same on every run.
  SeededRandom random(20240611);
  std::map<std::pair<int32_t, int32_t>, int32_t> counts;
  for (int32_t i = 0; i < trials; ++i) {
    int32_t x = 0;
    int32_t y = 0;
    PickThreatSquare(list, mode, random, x, y);
    // Counts are keyed by square, so copies of one square add up.
    ++counts[{x, y}];
  }
  std::map<std::pair<int32_t, int32_t>, double> frequencies;
  for (const auto& [square, count] : counts) frequencies[square] = static_cast<double>(count) / trials;
  return frequencies;
}

// 20000 trials put one standard deviation near 0.3%; a 2% tolerance is over six of them.
TEST(PickThreatSquare, DrawsAreUniformOverPoolEntries) {
  constexpr int32_t kTrials = 20000;
  constexpr double kTolerance = 0.02;
  struct FrequencyCase {
    std::string name;
    ThreatList list;
    int32_t mode;
    std::map<std::pair<int32_t, int32_t>, double> expected;
  };
  // clang-format off
  const std::vector<FrequencyCase> cases = {
      {"best pool of three copies of one square and one of another",
       {Repeated(6, 6, E, 2), Repeated(6, 6, E, 2), Repeated(9, 9, E, 2), Repeated(6, 6, E, 2), Entry(3, 3, E, 5)},
       PICK_REPEATED,
       {{{6, 6}, 0.75}, {{9, 9}, 0.25}}},
      {"plain list of end squares, one square standing twice",
       {Entry(2, 2, E), Entry(3, 3, E), Entry(2, 2, E), Entry(4, 4, E), Entry(5, 5, E)},
       PICK_PLAIN,
       {{{2, 2}, 0.4}, {{3, 3}, 0.2}, {{4, 4}, 0.2}, {{5, 5}, 0.2}}},
      {"contested with no marked entry",
       {Entry(2, 2, G, 3), Entry(3, 3, E), Entry(4, 4, E, 1), Entry(5, 5, G)},
       PICK_CONTESTED,
       {{{2, 2}, 0.25}, {{3, 3}, 0.25}, {{4, 4}, 0.25}, {{5, 5}, 0.25}}},
  };
  // clang-format on
  for (const FrequencyCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto frequencies = Frequencies(c.list, c.mode, kTrials);
    // Equal sizes also show that no square outside the pool is ever chosen.
    ASSERT_EQ(frequencies.size(), c.expected.size());
    for (const auto& [square, expected] : c.expected) {
      ASSERT_TRUE(frequencies.contains(square)) << square.first << "," << square.second;
      EXPECT_NEAR(frequencies.at(square), expected, kTolerance) << square.first << "," << square.second;
    }
  }
}

}  // namespace
}  // namespace quintet
