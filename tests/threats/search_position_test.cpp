#include "threats/search_position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/settings.h"
#include "search/minimax.h"
#include "support/test_support.h"
#include "threats/threat_scan.h"

namespace quintet {
namespace {

/// Expects the position's severity and threat lists of both colours, for every offset a caller uses, to
/// be exactly what the straightforward scan gives on its board.
void ExpectSameAsScan(const SearchPosition& position, const std::string& where) {
  SCOPED_TRACE(where);
  Counters counters;
  for (int32_t colour : {BLACK, WHITE}) {
    for (int32_t offset : {0, -1, 1}) {
      ThreatList scanned;
      const int32_t severity = ThreatScan(colour, position.board(), scanned, offset, 0, counters);
      ThreatList listed;
      position.ListThreats(colour, offset, listed);
      ASSERT_EQ(position.Severity(colour), severity) << "colour " << colour;
      ASSERT_EQ(listed, scanned) << "colour " << colour << " offset " << offset;
    }
  }
}

/// A stretch of the play area where a board's stones go: crowded enough for fours and fives, and often
/// against an edge, in a corner or on the columns next to line 0 where direction 3 walks less far.
struct Region {
  int32_t x0;
  int32_t y0;
  int32_t width;
  int32_t height;
};

Region DrawRegion(std::mt19937& random) {
  std::uniform_int_distribution<int32_t> size(5, 9);
  Region region{0, 0, size(random), size(random)};
  auto start = [&random](int32_t extent) {
    const int32_t last = kPlayLast - extent + 1;
    switch (std::uniform_int_distribution<int32_t>(0, 3)(random)) {
      case 0: return kPlayFirst;
      case 1: return kPlayFirst + 1;
      case 2: return last;
      default: return std::uniform_int_distribution<int32_t>(kPlayFirst, last)(random);
    }
  };
  region.x0 = start(region.width);
  region.y0 = start(region.height);
  return region;
}

// Along random sequences of placing and taking back stones on random boards, the incremental position
// agrees with the straightforward scan after every step, taking back restores the board exactly, and
// trying a stone as a leaf foretells the five and the severities that placing it gives.
TEST(SearchPosition, AgreesWithTheScanAlongRandomLinesOfPlay) {
  std::mt19937 random(20261213);
  int32_t fives = 0;
  int32_t earlier_fives = 0;
  for (int32_t game = 0; game < 1500; ++game) {
    const Region region = DrawRegion(random);
    std::uniform_int_distribution<int32_t> x_in(region.x0, region.x0 + region.width - 1);
    std::uniform_int_distribution<int32_t> y_in(region.y0, region.y0 + region.height - 1);
    std::uniform_int_distribution<int32_t> percent(0, 99);
    auto colour = [&] { return percent(random) < 50 ? BLACK : WHITE; };

    Board board = testing::DrawBoard({});
    const int32_t stones = std::uniform_int_distribution<int32_t>(0, region.width * region.height / 2)(random);
    for (int32_t i = 0; i < stones; ++i) board.at(x_in(random), y_in(random)) = colour();

    SearchPosition position(board);
    ExpectSameAsScan(position, "game " + std::to_string(game) + " before any move");
    std::vector<Board> before;                                // the board before each stone still placed
    std::vector<std::pair<int32_t, int32_t>> placed_squares;  // and its square
    for (int32_t step = 0; step < 60; ++step) {
      const std::string where = "game " + std::to_string(game) + " step " + std::to_string(step);
      if (!before.empty() && percent(random) < 35) {
        position.TakeBack();
        ASSERT_EQ(position.board().cells, before.back().cells) << where;
        before.pop_back();
        placed_squares.pop_back();
      } else {
        const int32_t x = x_in(random);
        const int32_t y = y_in(random);
        if (position.board().at(x, y) != EMPTY) continue;
        const int32_t placed = colour();
        before.push_back(position.board());
        int32_t black_after = -1;
        int32_t white_after = -1;
        const bool tried_five = position.TryLeaf(x, y, placed, black_after, white_after);
        ASSERT_EQ(position.board().cells, before.back().cells) << where;
        position.Place(x, y, placed);
        placed_squares.emplace_back(x, y);
        ASSERT_EQ(position.board().at(x, y), placed) << where;
        const bool five = MakesFive(placed, position.board(), x, y) != 0;
        ASSERT_EQ(position.MakesFive(x, y), five) << where;
        ASSERT_EQ(tried_five, five) << where;
        if (!five) {
          ASSERT_EQ(black_after, position.Severity(BLACK)) << where;
          ASSERT_EQ(white_after, position.Severity(WHITE)) << where;
        }
        fives += five ? 1 : 0;
        if (placed_squares.size() >= 2) {
          // An earlier stone is answered from the line words, not from what its own Place found.
          const auto [earlier_x, earlier_y] = placed_squares[placed_squares.size() - 2];
          const int32_t earlier = position.board().at(earlier_x, earlier_y);
          const bool earlier_five = MakesFive(earlier, position.board(), earlier_x, earlier_y) != 0;
          ASSERT_EQ(position.MakesFive(earlier_x, earlier_y), earlier_five) << where << " earlier stone";
          earlier_fives += earlier_five ? 1 : 0;
        }
      }
      ExpectSameAsScan(position, where);
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(fives, 100);          // the sequences do reach fives, so MakesFive is tried both ways
  EXPECT_GT(earlier_fives, 100);  // and so is the line test for a stone placed before the last
}

// A copy taken in the middle of a line (as a worker copies the root position) starts a history of its
// own: it takes back its own stones to where it was copied, and the original is left as it was.
TEST(SearchPosition, ACopyTakesBackOnlyItsOwnStones) {
  const Board start = testing::DrawBoard({"XXO", ".XO", "O.X"}, 8, 8);
  SearchPosition position(start);
  position.Place(11, 8, BLACK);
  position.Place(11, 11, WHITE);
  const Board copied = position.board();
  SearchPosition copy(position);
  copy.Place(7, 7, BLACK);  // four on the diagonal through (8, 8), shut at its far end
  copy.Place(9, 10, WHITE);
  ExpectSameAsScan(copy, "copy after its own stones");
  EXPECT_EQ(position.board().cells, copied.cells);
  ExpectSameAsScan(position, "original after the copy's stones");
  copy.TakeBack();
  copy.TakeBack();
  EXPECT_EQ(copy.board().cells, copied.cells);
  ExpectSameAsScan(copy, "copy taken back");
  position.TakeBack();
  position.TakeBack();
  EXPECT_EQ(position.board().cells, start.cells);
  ExpectSameAsScan(position, "original taken back");
}

}  // namespace
}  // namespace quintet
