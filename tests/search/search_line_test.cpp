#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/five_in_row.h"
#include "search/search_driver.h"
#include "search/search_test_support.h"
#include "support/test_support.h"
#include "threats/threat_scan.h"

namespace quintet {
namespace {

using testing::DrawOnto;
using testing::TestEngine;

const std::vector<std::pair<const char*, SearchMode>> kModes = {{"pruned", SearchMode::kPruned},
                                                                {"node-exact", SearchMode::kNodeExact}};

/// The score of the root that was played, as the decision lists it.
int32_t PlayedScore(const DecisionRecord& record) {
  for (const CandidateScore& candidate : record.candidates) {
    if (candidate.square == record.move) return candidate.score;
  }
  ADD_FAILURE() << "the move played is no root";
  return 0;
}

TEST(SearchLine, StartsWithTheMovePlayedAndLeadsToThePositionThatGivesItsScore) {
  std::mt19937 random(20261214);
  for (int32_t board_number = 0; board_number < 8; ++board_number) {
    const Board board = testing::RandomQuietBoard(random);
    for (const auto& [mode_name, mode] : kModes) {
      for (int32_t depth : {1, 3, 7}) {
        SCOPED_TRACE("board " + std::to_string(board_number) + ", " + mode_name + ", depth " + std::to_string(depth));
        TestEngine engine;
        for (int32_t i = 0; i < 4; ++i) engine.random.Push(0);
        testing::Decide(engine.state, board, {10, 10}, mode, depth);
        const DecisionRecord& record = engine.state.last_decision;
        ASSERT_FALSE(record.line.empty());
        EXPECT_EQ(record.line.front(), record.move);
        EXPECT_LE(record.line.size(), static_cast<size_t>(depth));
        // Played out in turn from the engine's move, every square is empty when its stone comes, and only the
        // last stone may make five: the search goes no further after one. A five ends the line with its score.
        Board line_board = board;
        for (size_t i = 0; i < record.line.size(); ++i) {
          const int32_t x = record.line[i].x + 1;
          const int32_t y = record.line[i].y + 1;
          ASSERT_TRUE(InPlayArea(x, y)) << i;
          ASSERT_EQ(line_board.at(x, y), EMPTY) << i;
          const int32_t colour = i % 2 == 0 ? BLACK : WHITE;
          line_board.at(x, y) = colour;
          const bool five = FiveOrMoreThrough(line_board, colour, x, y);
          if (i + 1 < record.line.size()) {
            EXPECT_FALSE(five) << i;
          } else if (five) {
            EXPECT_EQ(PlayedScore(record), colour == BLACK ? 5 : -5);
          } else if (record.line.size() == static_cast<size_t>(depth)) {
            // A whole line ends in the position whose static value is the root's score.
            Counters counters;
            ThreatList ignored;
            EXPECT_EQ(PlayedScore(record), ThreatScan(BLACK, line_board, ignored, 1, 1, counters) -
                                               ThreatScan(WHITE, line_board, ignored, 1, 1, counters));
          }
        }
      }
    }
  }
}

TEST(SearchLine, AFourThatMustBeBlockedIsFollowedByTheBlock) {
  // BLACK's three in column 4, closed above by WHITE at (4, 7): the engine makes four at (4, 11), and WHITE's
  // only answer that does not lose at once is (4, 12).
  for (const auto& [mode_name, mode] : kModes) {
    SCOPED_TRACE(mode_name);
    TestEngine engine;
    DrawOnto(engine.state.board,
             {
                 "OO.X",
                 ".X.X",
                 ".XO.",
                 ".X.O",
             },
             3, 7);
    engine.state.search_settings.search_mode = mode;
    engine.state.settings.TimeoutTurn = testing::kNeverTimeUp;
    for (int32_t i = 0; i < 4; ++i) engine.random.Push(0);
    EXPECT_EQ(SearchBestMove(engine.state, 10, 10), "3,10");
    const std::vector<ProtocolSquare>& line = engine.state.last_decision.line;
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[0], (ProtocolSquare{3, 10}));
    EXPECT_EQ(line[1], (ProtocolSquare{3, 11}));
  }
}

}  // namespace
}  // namespace quintet
