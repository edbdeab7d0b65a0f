/*
 * Tests Think, which decides the engine's reply, together with the helpers that mark and count
 * squares on its threat lists. Each decision case draws stones, scripts the picker's draws and
 * runs Think with a search that only records the square it is handed. It then compares the log
 * lines, the range of every draw, the search calls, the reply and the board. A four is played by
 * Think itself as a BLACK stone; any other choice goes to the search, and the board stays as
 * drawn. The lower tests call MarkRepeatedSquares, MarkContestedSquare and CountOwnNeighbours on
 * lists built by ThreatScan.
 */
#include "decision/think.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "support/test_support.h"
#include "threats/threat_scan.h"

namespace quintet {
namespace {

using testing::DrawOnto;
using testing::TestEngine;

using Square = std::pair<int32_t, int32_t>;

/// Draws rows onto the board, the first row on y = 1, each from x = 1.
void DrawRows(Board& board, const std::vector<std::string>& rows) {
  // An empty string still advances y, so blank rows push later rows down.
  int32_t y = 1;
  for (const std::string& row : rows) DrawOnto(board, {std::string_view(row)}, 1, y++);
}

/// A search that only records the square it is handed and plays nothing.
struct RecordingSearch {
  std::vector<Square> calls;
  // The returned search captures this object, so the object must outlive it. Its reply starts with
  // "searched ", which tells a searched answer from one Think gave itself. It never writes to the
  // board.
  MoveSearch AsSearch() {
    return [this](int32_t x, int32_t y) {
      calls.emplace_back(x, y);
      return "searched " + MoveText(x, y);
    };
  }
};

/// The messages of one decision; rule is the one that names what decided (a four, or the tier's square).
std::vector<std::string> DecisionLog(int32_t black_severity, int32_t white_severity, const std::string& rule) {
  // The lines come in Think's order: the four counters at zero, white's severity before black's,
  // then the rule. The parameters take black first.
  std::vector<std::string> log = {"minmax count: 0",
                                  "mostinarow count: 0",
                                  "DbgGen3Count count: 0",
                                  "DbgGen3_2Count count: 0",
                                  "White Sev: " + std::to_string(white_severity),
                                  "Black Sev: " + std::to_string(black_severity),
                                  rule};
  // Only a four's rule line is followed by "Not Recursed"; a tier's recommendation is handed to
  // the search instead.
  if (!rule.starts_with("Tier: ")) log.push_back("Not Recursed");
  return log;
}

// One Think scenario: the severities it must log, the draws it may make, and where the square must
// end up.
struct DecisionCase {
  std::string name;
  std::vector<std::string> rows;
  int32_t black_severity;
  int32_t white_severity;
  std::vector<int32_t> script;       // the picker's draws return these
  std::vector<int32_t> draw_maxima;  // and are made over these ranges
  bool searched;                     // quiet: the square goes to the search; else Think plays it
  Square square;
  // What the log names as deciding: a four (own or the opponent's), or the tier's list (0 none, 1 own,
  // 2 the opponent's) and the picker's mode.
  std::string rule;
};

void ExpectDecision(const DecisionCase& c) {
  SCOPED_TRACE(c.name);
  TestEngine engine;
  DrawRows(engine.state.board, c.rows);
  // Values are queued before Think so each draw returns the next one. draw_maxima still records
  // draws made with nothing queued, as with the max of 0 in the four cases.
  for (int32_t value : c.script) engine.random.Push(value);
  // A copy taken after drawing: a searched decision must leave the board equal to it, and a played
  // one may differ only by the engine's stone.
  Board expected_board = engine.state.board;
  RecordingSearch search;

  const std::string reply = Think(engine.state, search.AsSearch());

  const auto [x, y] = c.square;
  EXPECT_EQ(engine.log.Messages(), DecisionLog(c.black_severity, c.white_severity, c.rule));
  EXPECT_EQ(engine.random.draw_maxima, c.draw_maxima);
  if (c.searched) {
    EXPECT_EQ(search.calls, std::vector<Square>{c.square});
    EXPECT_EQ(reply, "searched " + MoveText(x, y));
  } else {
    EXPECT_TRUE(search.calls.empty());
    EXPECT_EQ(reply, MoveText(x, y));
    // A decided four is placed by Think as BLACK, so the expected board gets that stone too.
    expected_board.at(x, y) = BLACK;
  }
  // Cells are compared whole, so any stray write by Think anywhere on the grid fails the case.
  EXPECT_EQ(engine.state.board.cells, expected_board.cells);
}

// X is the engine (BLACK), O the opponent (WHITE); the first row is y = 1, its first character x = 1.
TEST(Think, RuleTiersChooseTheListAndWhetherToSearch) {
  // clang-format off
  const std::vector<DecisionCase> cases = {
      {"10/10: own open four beats the opponent's, played at once",
       {"", "", "", "", "", "", "", ".......XXXX.", ".......OOOO."}, 10, 10, {1}, {1}, false, {12, 8}, "Own four: 12,8"},
      {"9/10: own four beats the opponent's open four, played at once",
       {"XXXX......", "", "", "", "", "..OOOO...."}, 9, 10, {}, {0}, false, {5, 1}, "Own four: 5,1"},
      {"8/9: the opponent's four is blocked, played at once",
       {"OOOO......", "", "", "", "", "..XXX....."}, 8, 9, {}, {0}, false, {5, 1}, "Opponent four: 5,1"},
      {"7/8: the opponent's open three gives the recommendation",
       {"XXX.......", "", "", "", "", "..OOO....."}, 7, 8, {1}, {1}, true, {6, 6}, "Tier: 2 0 6,6"},
      {"8/8: a tie goes to the own list",
       {"", "..XXX.....", "", "", "", "..OOO....."}, 8, 8, {1}, {1}, true, {6, 2}, "Tier: 1 0 6,2"},
      {"4/4: a tie goes to the own list",
       {"", "", "..X.....", "", "", "", "", ".......O"}, 4, 4, {5}, {7}, true, {4, 4}, "Tier: 1 0 4,4"},
      {"0/4: the opponent's lone open stone gives the recommendation",
       {"", "", "", "", "", "", "", "", "", ".........O"}, 0, 4, {3}, {7}, true, {10, 11}, "Tier: 2 0 10,11"},
      {"5/7: a closed three of the opponent's leaves the own list",
       {"XX........", "", "", "", "", "OOO......."}, 5, 7, {}, {0}, true, {3, 1}, "Tier: 1 0 3,1"},
      {"0/3: the own list is empty, the centre is recommended", {"O"}, 0, 3, {}, {}, true, {11, 11}, "Tier: 0 0 11,11"},
      {"0/5: the own list is empty, the centre is recommended", {"OO"}, 0, 5, {}, {}, true, {11, 11}, "Tier: 0 0 11,11"},
      {"0/6: the own list is empty, the centre is recommended", {"", "", "..OO"}, 0, 6, {}, {}, true, {11, 11}, "Tier: 0 0 11,11"},
      {"0/7: the own list is empty, the centre is recommended", {"OOO"}, 0, 7, {}, {}, true, {11, 11}, "Tier: 0 0 11,11"},
  };
  // clang-format on
  for (const DecisionCase& c : cases) ExpectDecision(c);
}

// Black stones at (5, 5) and (7, 6) share the end squares (6, 5) and (6, 6), each listed twice and each
// touching both stones; a white stone at (7, 6) instead makes them shared squares of the two lists.
TEST(Think, MarkedSquaresDecideThePickersPool) {
  // clang-format off
  const std::vector<DecisionCase> cases = {
      {"repeated: every copy of the squares with most neighbours is drawn among",
       {"", "", "", "", "....X", "......X", "", "", "", "", "", "", "", "", "..............O"}, 4, 4, {2}, {3},
       true, {6, 6}, "Tier: 1 3 6,6"},
      {"shared: only the first pair is marked, so the pool holds one square",
       {"", "", "", "", "....X", "......O"}, 4, 4, {}, {0}, true, {6, 5}, "Tier: 1 4 6,5"},
      {"a repeated square outranks a shared one",
       {"", "", "", "........O", "....X", "......X"}, 4, 4, {0}, {3}, true, {6, 5}, "Tier: 1 3 6,5"},
      // The engine's lone corner stone rates 3, so the opponent's list is chosen: the marks must be
      // made on that list, or the pool is empty and the draw is made over the whole list.
      {"opponent's list chosen: its own repeats are drawn among",
       {"X", "", "", "", "....O", "......O"}, 3, 4, {2}, {3}, true, {6, 6}, "Tier: 2 3 6,6"},
      {"opponent's list chosen: the shared square is marked on it",
       {"X", "", "..O"}, 3, 4, {}, {0}, true, {2, 2}, "Tier: 2 4 2,2"},
  };
  // clang-format on
  for (const DecisionCase& c : cases) ExpectDecision(c);
}

// With no own list, the search is handed the empty square nearest (11, 11), found without any
// draw. In the third case (10, 10) and (11, 11) are taken. The next square is (10, 11), which
// keeps x at 10 and moves y first.
TEST(Think, EmptyOwnListRecommendsTheEmptySquareNearestTheCentre) {
  struct FallbackCase {
    std::string name;
    std::vector<std::string> rows;
    Square square;
  };
  // clang-format off
  const std::vector<FallbackCase> cases = {
      {"an empty board: the centre", {}, {11, 11}},
      {"the centre taken: first square of the ring around it",
       {"", "", "", "", "", "", "", "", "", "", "..........OO"}, {10, 10}},
      {"the ring's first square taken too: the next by x, then y",
       {"", "", "", "", "", "", "", "", "", ".........O", "..........O"}, {10, 11}},
  };
  // clang-format on
  for (const FallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    DrawRows(engine.state.board, c.rows);
    RecordingSearch search;
    Think(engine.state, search.AsSearch());
    EXPECT_EQ(search.calls, std::vector<Square>{c.square});
    // The fallback square never comes from the picker.
    EXPECT_TRUE(engine.random.draw_maxima.empty());
  }
}

// Here the search itself writes the stone, so the board shows it at (11, 11). The reply "10,10"
// for that square shows that MoveText writes each coordinate one lower than the board's.
TEST(Think, EmptyBoardIsAnsweredInTheCentreWhenTheSearchPlaysItsRecommendation) {
  TestEngine engine;
  const std::string reply = Think(engine.state, [&](int32_t x, int32_t y) {
    engine.state.board.at(x, y) = BLACK;
    return MoveText(x, y);
  });
  EXPECT_EQ(reply, "10,10");
  EXPECT_EQ(engine.state.board.at(11, 11), BLACK);
}

TEST(Think, FullPlayAreaRecommendsTheCentreAndWritesNothing) {
  TestEngine engine;
  // Alternating colours leave no empty square in the play area. Think still recommends (11, 11),
  // logs both severities as 0 and writes nothing.
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) engine.state.board.at(x, y) = (x + y) % 2 ? WHITE : BLACK;
  }
  const Board before = engine.state.board;
  RecordingSearch search;
  Think(engine.state, search.AsSearch());
  EXPECT_EQ(search.calls, std::vector<Square>{Square(11, 11)});
  EXPECT_EQ(engine.log.Messages(), DecisionLog(0, 0, "Tier: 0 0 11,11"));
  EXPECT_EQ(engine.state.board.cells, before.cells);
}

TEST(Think, LogsTheCountersAndResetsThemAtTheStartOfEveryDecision) {
  TestEngine engine;
  DrawRows(engine.state.board, {"", "", "..X", "", "", "", "", ".......O"});
  engine.state.counters.MinMaxCount = 31;
  engine.state.counters.MostInARowCount = 123456;
  engine.state.counters.DbgGen3Count = 7;
  engine.state.counters.DbgGen3_2Count = 1;
  const MoveSearch search = [&](int32_t x, int32_t y) {
    // One MinMaxCount and two DbgGen3Count per search; this search places no stone, so a second
    // Think sees the same board.
    Bump(engine.state.counters.MinMaxCount);
    Bump(engine.state.counters.DbgGen3Count);
    Bump(engine.state.counters.DbgGen3Count);
    return MoveText(x, y);
  };

  Think(engine.state, search);
  // The first four lines show the values set before Think, so the counters are logged before they
  // are reset.
  const std::vector<std::string> first = engine.log.Messages();
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 4),
            (std::vector<std::string>{"minmax count: 31", "mostinarow count: 123456", "DbgGen3Count count: 7",
                                      "DbgGen3_2Count count: 1"}));
  // Counted again after the reset: the two scans and what the search did.
  EXPECT_EQ(engine.state.counters.MinMaxCount, 1);
  EXPECT_EQ(engine.state.counters.MostInARowCount, 2);
  EXPECT_EQ(engine.state.counters.DbgGen3Count, 2);
  EXPECT_EQ(engine.state.counters.DbgGen3_2Count, 0);

  Think(engine.state, search);
  const std::vector<std::string> both = engine.log.Messages();
  // Both decisions run on the same board, so each logs the same number of lines, and the second
  // starts right after the first.
  ASSERT_EQ(both.size(), 2 * first.size());
  // The second decision logs the counts the first one left behind.
  EXPECT_EQ(std::vector<std::string>(both.begin() + static_cast<std::ptrdiff_t>(first.size()),
                                     both.begin() + static_cast<std::ptrdiff_t>(first.size()) + 4),
            (std::vector<std::string>{"minmax count: 1", "mostinarow count: 2", "DbgGen3Count count: 2",
                                      "DbgGen3_2Count count: 0"}));
}

// Lists as the scan gives them: from (5, 5) and from (7, 6), each (d0 near, far), (d1 ...), (d2 ...), (d3 ...).
TEST(MarkRepeatedSquares, MarksEveryCopyAndCountsBlackNeighboursOnEveryEntry) {
  // colour chooses whose list ThreatScan builds. repeated and neighbours are the expected fields
  // of every entry, in list order.
  struct MarkCase {
    std::string name;
    std::vector<std::string> rows;
    int32_t colour;
    bool found;
    std::vector<int32_t> repeated;
    std::vector<int32_t> neighbours;
  };
  // clang-format off
  const std::vector<MarkCase> cases = {
      {"two own stones sharing two end squares",
       {"", "", "", "", "....X", "......X"}, BLACK, true,
       {0, 1, 0, 0, 0, 1, 0, 0,  1, 0, 0, 0, 1, 0, 0, 0},
       {1, 2, 1, 1, 1, 2, 1, 1,  2, 1, 1, 1, 2, 1, 1, 1}},
      {"the opponent's list counts the engine's stones",
       {"", "", "", "", "....X", "......O"}, WHITE, false,
       {0, 0, 0, 0, 0, 0, 0, 0},
       {1, 0, 0, 0, 1, 0, 0, 0}},
  };
  // clang-format on
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    DrawRows(engine.state.board, c.rows);
    ThreatList list;
    ThreatScan(c.colour, engine.state.board, list, 0, 0, engine.state.counters);
    // True when any entry is marked. In the first case, entries 1 and 5 of the first stone and
    // entries 8 and 12 of the second are the copies of (6, 5) and (6, 6). Each of these gets
    // repeated = 1 and 2 neighbours, because it touches both stones. Every other entry gets 1.
    EXPECT_EQ(MarkRepeatedSquares(engine.state.board, list), c.found);
    std::vector<int32_t> repeated;
    std::vector<int32_t> neighbours;
    for (const ThreatSquare& entry : list) {
      repeated.push_back(entry.repeated);
      neighbours.push_back(entry.neighbours);
      // Marking repeats leaves the contested field at 0.
      EXPECT_EQ(entry.contested, 0);
    }
    EXPECT_EQ(repeated, c.repeated);
    EXPECT_EQ(neighbours, c.neighbours);
  }
}

// X at (5, 5) lists (6, 5) second and (6, 6) sixth; O at (7, 6) lists (6, 6) first and (6, 5) fifth.
TEST(MarkContestedSquare, MarksOnlyTheFirstSharedPairOnTheChosenList) {
  // chosen names whose list gets the mark; the marked fields hold the indexes of entries with a
  // contested mark.
  struct ContestCase {
    std::string name;
    std::vector<std::string> rows;
    int32_t chosen;
    bool found;
    std::vector<int32_t> black_marked;  // indexes of marked entries
    std::vector<int32_t> white_marked;
  };
  // clang-format off
  const std::vector<ContestCase> cases = {
      {"own list chosen", {"", "", "", "", "....X", "......O"}, BLACK, true, {1}, {}},
      {"opponent's list chosen: its entry of the lowest own entry's pair", {"", "", "", "", "....X", "......O"},
       WHITE, true, {}, {4}},
      {"nothing shared", {"", "", "", "", "....X", "", "", "", "", "", "..........O"}, BLACK, false, {}, {}},
  };
  // clang-format on
  auto marked = [](const ThreatList& list) {
    std::vector<int32_t> indexes;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].contested != 0) indexes.push_back(static_cast<int32_t>(i));
      EXPECT_EQ(list[i].repeated, 0);
    }
    return indexes;
  };
  for (const ContestCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    DrawRows(engine.state.board, c.rows);
    ThreatList black;
    ThreatList white;
    ThreatScan(BLACK, engine.state.board, black, 0, 0, engine.state.counters);
    ThreatScan(WHITE, engine.state.board, white, 0, 0, engine.state.counters);
    // A lone stone gives eight entries, two per direction, and the expected indexes depend on
    // that.
    ASSERT_EQ(black.size(), 8u);
    ASSERT_EQ(white.size(), 8u);
    // With WHITE chosen, the pair is still found from BLACK's lowest shared entry, index 1 at (6,
    // 5). White's own copy of it is index 4, so index 4 is marked rather than white's index 0 at
    // (6, 6).
    EXPECT_EQ(MarkContestedSquare(black, white, c.chosen), c.found);
    EXPECT_EQ(marked(black), c.black_marked);
    EXPECT_EQ(marked(white), c.white_marked);
  }
}

// The ringed board is drawn from (1, 1) by DrawBoard. Around (2, 2) lie six X stones and one O,
// which gives 6. (1, 1) sees only the X at (1, 2), since the cells at x = 0 and the O are not
// counted.
TEST(CountOwnNeighbours, CountsOnlyTheEnginesStonesAndReadsOnlyTheGrid) {
  Board ringed = testing::DrawBoard({
      "XO.",
      "X.X",
      "XXX",
  });
  Board edge_of_grid{};  // no border ring yet
  // Stones at (1, 0), (0, 1) and (1, 1) give the corner (0, 0) three neighbours. At (26, 26) only
  // the BLACK stone at (25, 25) counts, because (26, 25) holds a WHITE stone.
  DrawOnto(edge_of_grid, {".X", "XX"}, 0, 0);
  edge_of_grid.at(25, 25) = BLACK;
  edge_of_grid.at(26, 25) = WHITE;
  struct NeighbourCase {
    std::string name;
    const Board& board;
    int32_t x;
    int32_t y;
    int32_t neighbours;
  };
  // clang-format off
  const std::vector<NeighbourCase> cases = {
      {"surrounded: the opponent's stone is not counted", ringed, 2, 2, 6},
      {"by the border ring: border cells are not counted", ringed, 1, 1, 1},
      {"empty square with no stone near", ringed, 10, 10, 0},
      {"grid corner (0, 0)", edge_of_grid, 0, 0, 3},
      {"grid corner (26, 26)", edge_of_grid, 26, 26, 1},
  };
  // clang-format on
  for (const NeighbourCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The fields are x, y, kind, repeated, contested, neighbours. Starting neighbours at 5 shows
    // the count overwrites the field: the lone square at (10, 10) ends at 0.
    ThreatSquare square{c.x, c.y, END_SQUARE, 0, 0, 5};
    CountOwnNeighbours(c.board, square);
    EXPECT_EQ(square.neighbours, c.neighbours);
  }
}

}  // namespace
}  // namespace quintet
