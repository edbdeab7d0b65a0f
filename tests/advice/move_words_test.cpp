/*
 * Tests DescribeMove, DescribeGameMove, MoveLine and FindThreats on small positions drawn as rows
 * of text. Each case draws its rows with DrawBoard from the corner kLeft, kTop, names squares
 * through Named, and compares either the words or the shape data found. The cases pin down how
 * shapes on one line are joined and the order in which squares are reported.
 */
#include "advice/move_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawBoard;

// Positions are drawn from column f and row 15 down: the first character of the first row is f15.
constexpr int32_t kLeft = 6;
constexpr int32_t kTop = 6;

// optional::value throws bad_optional_access on a name ParseTypedSquare rejects, so a mistyped
// square fails the test instead of reading a wrong one.
ProtocolSquare Named(std::string_view name) { return ParseTypedSquare(name).value(); }

// One wording case: rows are drawn top down, colour is the side to move, and move names an empty
// square in the drawing where that side's stone is placed.
struct WordsCase {
  const char* what;
  std::initializer_list<std::string_view> rows;  // X black, O white
  int32_t colour;
  const char* move;
  const char* words;
};

TEST(DescribeMove, NamesEveryShapeMadeAndBlockedAndWhatIsLeft) {
  // clang-format off
  const WordsCase cases[] = {
      {"five", {".XXXX.."}, BLACK, "f15", "completes five"},
      {"open four", {"..XXX.."}, BLACK, "k15", "makes an open four at h15\u2013k15"},
      {"four, closed at one end", {"OXXX..."}, BLACK, "j15", "makes a four at g15\u2013j15 (five at k15)"},
      {"broken four", {".XX.X.."}, BLACK, "k15", "makes a four at g15\u2013k15 (five at i15)"},
      {"open three, White's", {"..OO..."}, WHITE, "j15", "makes an open three at h15\u2013j15"},
      {"broken open three", {"..O.O.."}, WHITE, "k15", "makes an open three at h15\u2013k15"},
      {"spread stones make no three", {"..O.O.."}, WHITE, "l15", "a quiet move"},
      {"three closed at one end is no threat", {"OXX...."}, BLACK, "i15", "a quiet move"},
      {"four-three",
       {"OXXX...",
        "....X..",
        "....X.."}, BLACK, "j15",
       "makes a four-three: a four at g15\u2013j15 (five at k15) and an open three at j13\u2013j15"},
      {"four-four",
       {"OXXX...",
        "....X..",
        "....X..",
        "....X..",
        "....O.."}, BLACK, "j15",
       "makes a four-four: a four at g15\u2013j15 (five at k15) and a four at j12\u2013j15 (five at j16)"},
      {"two five squares on one line are an open four, not a four-four", {"XX.X..XX"}, BLACK, "j15",
       "makes an open four at f15\u2013m15 (five at h15, k15)"},
      {"two threes on one line that one stone stops are one open three", {"...X.X...X.X..."}, BLACK, "m15",
       "makes an open three at k15\u2013o15"},
      {"three-three on the diagonals",
       {".......",
        "..X.X..",
        ".X...X.",
        "......."}, BLACK, "i15",
       "makes a three-three: an open three at i15\u2013k13 and an open three at g13\u2013i15"},
      {"blocks five", {"OXXXX.."}, WHITE, "k15", "blocks Black's five at k15"},
      {"blocks one end of an open four", {".XXXX.."}, WHITE, "k15",
       "blocks Black's five at k15 (one end of an open four); leaves Black's four at g15\u2013j15 (five at f15)"},
      {"blocks an open three", {"..XXX.."}, WHITE, "k15", "blocks Black's open three at h15\u2013j15"},
      {"takes the square of a four Black had not made", {"OXXX..."}, WHITE, "j15",
       "takes the square where Black would make a four"},
      {"leaves an open three",
       {"..XXX..",
        ".......",
        "......."}, WHITE, "h13", "leaves Black's open three at h15\u2013j15"},
      {"makes a three and leaves a four",
       {"XOOOO..",
        ".......",
        ".XX...."}, BLACK, "i13",
       "makes an open three at g13\u2013i13; leaves White's four at g15\u2013j15 (five at k15)"},
  };
  // clang-format on
  for (const WordsCase& c : cases) {
    // Tags any failure with the case's name, since every case runs in one test.
    SCOPED_TRACE(c.what);
    const Board board = DrawBoard(c.rows, kLeft, kTop);
    // Only the words are compared here; the shape data behind them is checked in
    // GivesTheShapesAsData.
    const MoveDescription d = DescribeMove(board, c.colour, Named(c.move));
    EXPECT_EQ(d.words, c.words);
  }
}

TEST(DescribeMove, GivesTheShapesAsData) {
  const Board board = DrawBoard({"OXXX...", "....X..", "....X.."}, kLeft, kTop);
  const MoveDescription d = DescribeMove(board, BLACK, Named("j15"));
  EXPECT_EQ(d.double_threat, DoubleThreat::kFourThree);
  ASSERT_EQ(d.made.size(), 2u);
  EXPECT_EQ(d.made[0].kind, ShapeKind::kFour);
  // A four's squares hold its single five square, here k15 beyond the open end.
  EXPECT_EQ(d.made[0].squares, std::vector<ProtocolSquare>{Named("k15")});
  EXPECT_EQ(d.made[1].kind, ShapeKind::kOpenThree);
  EXPECT_EQ(d.made[1].stones, (std::vector<ProtocolSquare>{Named("j13"), Named("j14"), Named("j15")}));
  // The open three's two squares come as j16 and then j12, and the test fixes that order.
  EXPECT_EQ(d.made[1].squares, (std::vector<ProtocolSquare>{Named("j16"), Named("j12")}));
  // MoveLine puts the colour and the square before the words.
  EXPECT_EQ(MoveLine(d), "Black j15: " + d.words);
}

TEST(DescribeGameMove, TakesTheColourFromTheMoveNumber) {
  // Black h8 i8 j8 (an open three by its third stone), White between.
  const std::vector<ProtocolSquare> moves = {Named("h8"), Named("h10"), Named("i8"), Named("i10"), Named("j8")};
  // Index 4 is the fifth move, so the colour is Black; index 3 in the next line is White's.
  EXPECT_EQ(MoveLine(DescribeGameMove(moves, 4)), "Black j8: makes an open three at h8\u2013j8");
  EXPECT_EQ(MoveLine(DescribeGameMove(moves, 3)), "White i10: a quiet move");
}

TEST(ThreatShapes, FindsEachColoursFoursAndOpenThreesAndDoubleThreatSquares) {
  const Board board = DrawBoard({"..XXX..",              // an open three
                                 ".......", "OOOO..."},  // an open four: e13 and j13 complete it
                                kLeft, kTop);
  const ThreatFacts black = FindThreats(board, BLACK);
  ASSERT_EQ(black.open_threes.size(), 1u);
  // Black's open three gives the two squares that would make it an open four, g15 and k15, and no
  // fours.
  EXPECT_EQ(black.open_four_squares, (std::vector<ProtocolSquare>{Named("g15"), Named("k15")}));
  EXPECT_TRUE(black.fours.empty());
  const ThreatFacts white = FindThreats(board, WHITE);
  ASSERT_EQ(white.fours.size(), 1u);
  EXPECT_EQ(white.fours[0].kind, ShapeKind::kOpenFour);
  // White's open four is listed among the fours, and both of its completing squares are listed as
  // five squares.
  EXPECT_EQ(white.five_squares, (std::vector<ProtocolSquare>{Named("e13"), Named("j13")}));
}

TEST(ThreatShapes, JoinsTheShapesOfOneLineThatOneStoneStops) {
  struct LineCase {
    const char* what;
    const char* row;  // row 15 from column f
    size_t fours;
    size_t open_fours;
    size_t open_threes;
  };
  const LineCase cases[] = {
      {"two five squares sharing stones: one open four", "OXX.XX.XXO", 0, 1, 0},
      {"a four with a stone beyond its open end: one open four", ".XXXX.X", 0, 1, 0},
      {"two fours sharing no stone stay two", "OXXXX..XXXXO", 2, 0, 0},
      {"X.X.X.X.X: one open three", "..X.X.X.X.X..", 0, 0, 1},
      {"two open threes apart stay two", "..XXX....XXX..", 0, 0, 2},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ThreatFacts facts = FindThreats(DrawBoard({c.row}, kLeft, kTop), BLACK);
    // fours holds both closed and open fours, so the lambda counts each kind separately.
    const auto count = [&facts](ShapeKind kind) {
      return static_cast<size_t>(
          std::count_if(facts.fours.begin(), facts.fours.end(), [kind](const Shape& s) { return s.kind == kind; }));
    };
    EXPECT_EQ(count(ShapeKind::kFour), c.fours);
    EXPECT_EQ(count(ShapeKind::kOpenFour), c.open_fours);
    EXPECT_EQ(facts.open_threes.size(), c.open_threes);
  }
  // The joined three keeps every stone and both squares that make its open four.
  const ThreatFacts joined = FindThreats(DrawBoard({"..X.X.X.X.X.."}, kLeft, kTop), BLACK);
  ASSERT_EQ(joined.open_threes.size(), 1u);
  EXPECT_EQ(joined.open_threes[0].stones, (std::vector<ProtocolSquare>{Named("j15"), Named("l15"), Named("n15")}));
  // k15 and m15 are the gaps that would turn the joined three into an open four.
  EXPECT_EQ(joined.open_threes[0].squares, (std::vector<ProtocolSquare>{Named("k15"), Named("m15")}));
}

}  // namespace
}  // namespace quintet
