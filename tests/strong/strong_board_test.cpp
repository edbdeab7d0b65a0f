/*
 * Checks the incremental StrongBoard against a board built from scratch from the same stones,
 * after every Play and every Undo of seeded games, then checks that Evaluate gives the same value
 * under the eight board symmetries and under a colour swap paired with a change of mover. StonesOf
 * copies only black and white cells into a fresh Board, and ExpectSameAsRebuilt constructs a
 * second StrongBoard from it and compares the key, value sums, threat counts and per-square state.
 * SomeGame turns a seed into a repeatable list of distinct squares for these checks.
 */
#include "strong/strong_board.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "strong/strong_eval.h"
#include "support/test_support.h"

namespace quintet {
namespace {

using testing::DrawBoard;

/// The board's stones, BLACK for side 0.
Board StonesOf(const StrongBoard& strong) {
  // Starts from ResetBoard, so any cell that is neither kLineBlack nor kLineWhite keeps its reset
  // value rather than being copied.
  Board board;
  ResetBoard(board);
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      const uint32_t cell = strong.cell(StrongBoard::Square(x, y));
      if (cell == kLineBlack) board.at(x, y) = BLACK;
      if (cell == kLineWhite) board.at(x, y) = WHITE;
    }
  }
  return board;
}

/// Fails unless the incremental board holds what a board built from its stones holds.
void ExpectSameAsRebuilt(const StrongBoard& played) {
  // The rebuild gets the same side to move, so any mismatch comes from the incremental updates
  // alone.
  const StrongBoard rebuilt(StonesOf(played), played.side_to_move());
  EXPECT_EQ(played.key(), rebuilt.key());
  for (int32_t side = 0; side < 2; ++side) {
    EXPECT_EQ(played.value_sum(side), rebuilt.value_sum(side));
    for (int32_t threat = 0; threat < kThreatCount; ++threat) {
      EXPECT_EQ(played.count(side, static_cast<SquareThreat>(threat)),
                rebuilt.count(side, static_cast<SquareThreat>(threat)));
    }
  }
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      const int32_t square = StrongBoard::Square(x, y);
      // ASSERT returns from this helper at the first differing square, and the callers check
      // HasFatalFailure to stop playing on a broken board.
      ASSERT_EQ(played.cell(square), rebuilt.cell(square));
      EXPECT_EQ(played.near(square), rebuilt.near(square));
      // Patterns, threats and values are compared only on empty squares.
      if (!played.IsEmpty(square)) continue;
      for (int32_t side = 0; side < 2; ++side) {
        ASSERT_EQ(played.shapes().Pattern(square, side), rebuilt.shapes().Pattern(square, side));
        ASSERT_EQ(played.threat(side, square), rebuilt.threat(side, square));
        ASSERT_EQ(played.value(side, square), rebuilt.value(side, square));
      }
    }
  }
}

/// A game's squares from a fixed generator: empty squares near the middle, edges included now and then.
std::vector<int32_t> SomeGame(uint32_t seed, int32_t stones) {
  std::vector<int32_t> squares;
  // Indexed by square number, so Square(x, y) must stay below kCells for every x and y drawn here.
  std::vector<bool> taken(StrongBoard::kCells, false);
  while (static_cast<int32_t>(squares.size()) < stones) {
    // Unsigned multiply-add wraps modulo 2^32, so each seed always yields the same game.
    seed = seed * 1103515245U + 12345U;
    // Drops the low 8 bits before taking % 20, giving x from 1 to 20; y is drawn the same way from
    // the next step.
    const int32_t x = 1 + static_cast<int32_t>((seed >> 8) % 20);
    seed = seed * 1103515245U + 12345U;
    const int32_t y = 1 + static_cast<int32_t>((seed >> 8) % 20);
    const int32_t square = StrongBoard::Square(x, y);
    // A repeated square is simply redrawn, so the loop ends only after `stones` distinct squares.
    if (taken[square]) continue;
    taken[square] = true;
    squares.push_back(square);
  }
  return squares;
}

TEST(StrongBoard, EveryMoveAndTakeBackKeepsWhatARebuildFinds) {
  for (uint32_t seed : {1U, 7U, 2024U}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    StrongBoard board;
    const std::vector<int32_t> game = SomeGame(seed, 90);
    for (int32_t square : game) {
      board.Play(square);
      ExpectSameAsRebuilt(board);
      // Set by an ASSERT inside ExpectSameAsRebuilt; returning avoids a cascade of failures from a
      // board already out of step.
      if (::testing::Test::HasFatalFailure()) return;
    }
    // Undoes exactly as many moves as were played, checking the board after each one.
    for (size_t i = 0; i < game.size(); ++i) {
      board.Undo();
      ExpectSameAsRebuilt(board);
      if (::testing::Test::HasFatalFailure()) return;
    }
    // With every move undone, the key must equal that of a freshly constructed empty board.
    EXPECT_EQ(board.key(), StrongBoard().key());
  }
}

/// Board square (x, y) under symmetry s of the eight.
BoardSquare Symmetric(int32_t s, int32_t x, int32_t y) {
  // far - x mirrors a coordinate across the play area: with a play area from 1 to 20, far is 21
  // and x = 3 maps to 18.
  const int32_t far = kPlayLast + kPlayFirst;
  // Bit 0 of s mirrors x, bit 1 mirrors y, and bit 2 swaps the axes after mirroring; together the
  // eight values give the eight symmetries, with 0 the identity.
  if (s & 1) x = far - x;
  if (s & 2) y = far - y;
  if (s & 4) return {y, x};
  return {x, y};
}

TEST(StrongEvaluation, SameUnderTheBoardsSymmetriesAndAColourSwapSeenFromTheMover) {
  for (uint32_t seed : {3U, 11U, 99U}) {
    StrongBoard played;
    for (int32_t square : SomeGame(seed, 24)) played.Play(square);
    const Board board = StonesOf(played);
    for (int32_t mover : {kOwnSide, kOpponentSide}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " mover " + std::to_string(mover));
      const int32_t value = Evaluate(StrongBoard(board, mover));
      // Starts at 1 because symmetry 0 leaves the board unchanged.
      for (int32_t s = 1; s < 8; ++s) {
        Board turned;
        ResetBoard(turned);
        Board swapped;
        ResetBoard(swapped);
        for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
          for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
            const BoardSquare to = Symmetric(s, x, y);
            turned.at(to.x, to.y) = board.at(x, y);
            const int32_t cell = board.at(x, y);
            // Black and white trade places; empty and border cells are kept.
            swapped.at(to.x, to.y) = cell == BLACK ? WHITE : cell == WHITE ? BLACK : cell;
          }
        }
        EXPECT_EQ(Evaluate(StrongBoard(turned, mover)), value) << "symmetry " << s;
        // Flipping the low bit of mover hands the turn to the other side, which after the swap
        // holds the first mover's stones, so the value must not change.
        EXPECT_EQ(Evaluate(StrongBoard(swapped, mover ^ 1)), value) << "symmetry " << s << ", colours swapped";
      }
    }
  }
}

TEST(StrongEvaluation, AnOpenThreeOutweighsAQuietStoneForItsOwner) {
  // The same three stones, once in a row, once scattered: the row is worth more to its side.
  const Board row = DrawBoard({"..XXX.."}, 7, 10);
  // Black at (9, 8), (11, 10) and (13, 12): on one diagonal but two apart, against the row at
  // (9..11, 10).
  const Board scattered = DrawBoard({"..X....", ".......", "....X..", ".......", "......X"}, 7, 8);
  EXPECT_GT(Evaluate(StrongBoard(row, kOwnSide)), Evaluate(StrongBoard(scattered, kOwnSide)));
  // Seen from the opponent's side, the same row must score lower than the scattered stones.
  EXPECT_LT(Evaluate(StrongBoard(row, kOpponentSide)), Evaluate(StrongBoard(scattered, kOpponentSide)));
}

}  // namespace
}  // namespace quintet
