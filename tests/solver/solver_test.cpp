#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/five_in_row.h"
#include "board/protocol_square.h"
#include "solver/threat_solver.h"
#include "support/test_support.h"

namespace quintet {
namespace {

constexpr int64_t kTestNodes = 200'000;

int32_t Other(int32_t colour) { return colour == BLACK ? WHITE : BLACK; }

std::string NameOf(BoardSquare square) { return SquareName({square.x - 1, square.y - 1}); }

std::string LineText(const std::vector<BoardSquare>& line) {
  std::string text;
  for (const BoardSquare& square : line) {
    if (!text.empty()) text += ' ';
    text += NameOf(square);
  }
  return text;
}

/// The board after the moves, by their names, Black first.
Board GameBoard(std::string_view moves, size_t count) {
  Board board = testing::DrawBoard({});
  const std::vector<ProtocolSquare> squares = testing::SquaresNamed(moves);
  for (size_t i = 0; i < count && i < squares.size(); ++i) {
    board.at(squares[i].x + 1, squares[i].y + 1) = i % 2 == 0 ? BLACK : WHITE;
  }
  return board;
}

// The referee: the rules of a proof checked on a plain board the slow way, for whole lines of play. It
// trusts the solver only to name the attacker's next move, which it asks for again at every attacker turn,
// and it lets the defender answer with every square that could matter.

bool MakesFive(Board& board, int32_t colour, BoardSquare square) {
  board.at(square.x, square.y) = colour;
  const bool five = FiveOrMoreThrough(board, colour, square.x, square.y);
  board.at(square.x, square.y) = EMPTY;
  return five;
}

std::vector<BoardSquare> EmptySquares(const Board& board) {
  std::vector<BoardSquare> squares;
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      if (board.at(x, y) == EMPTY) squares.push_back({x, y});
    }
  }
  return squares;
}

std::vector<BoardSquare> FiveSquaresOf(Board& board, int32_t colour) {
  std::vector<BoardSquare> fives;
  for (const BoardSquare& square : EmptySquares(board)) {
    if (MakesFive(board, colour, square)) fives.push_back(square);
  }
  return fives;
}

/// The empty squares within four of a stone in both directions: a stone anywhere else lies in no
/// five-square window with any stone.
std::vector<BoardSquare> SquaresInReach(const Board& board) {
  std::vector<BoardSquare> squares;
  for (const BoardSquare& square : EmptySquares(board)) {
    bool near = false;
    for (int32_t dx = -4; dx <= 4 && !near; ++dx) {
      for (int32_t dy = -4; dy <= 4 && !near; ++dy) {
        near = InPlayArea(square.x + dx, square.y + dy) && IsStone(board.at(square.x + dx, square.y + dy));
      }
    }
    if (near) squares.push_back(square);
  }
  return squares;
}

/// True when one stone of the colour would leave it two or more five squares.
bool HasDoubleFour(Board& board, int32_t colour) {
  const std::vector<BoardSquare> before = FiveSquaresOf(board, colour);
  for (const BoardSquare& move : SquaresInReach(board)) {
    board.at(move.x, move.y) = colour;
    std::vector<BoardSquare> fives;
    for (const BoardSquare& five : before) {
      if (!(five == move)) fives.push_back(five);
    }
    for (int32_t dx = -4; dx <= 4; ++dx) {
      for (int32_t dy = -4; dy <= 4; ++dy) {
        const BoardSquare near{move.x + dx, move.y + dy};
        const bool on_a_line = dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy);
        if (!on_a_line || !InPlayArea(near.x, near.y) || board.at(near.x, near.y) != EMPTY) continue;
        if (std::find(fives.begin(), fives.end(), near) == fives.end() && MakesFive(board, colour, near)) {
          fives.push_back(near);
        }
      }
    }
    board.at(move.x, move.y) = EMPTY;
    if (fives.size() >= 2) return true;
  }
  return false;
}

struct Referee {
  ThreatSolver& solver;
  int32_t attacker;
  SolverMode mode;

  /// True when the attacker, to move, wins with the solver's moves against every reply.
  bool AttackerWins(Board& board, int32_t turns_left) {
    if (turns_left == 0) return false;
    if (!FiveSquaresOf(board, attacker).empty()) return true;
    const SolverResult result = solver.Solve(board, attacker, mode, {kTestNodes});
    if (!result.proven_win) return false;
    const BoardSquare move = result.first_move();
    if (!InPlayArea(move.x, move.y) || board.at(move.x, move.y) != EMPTY) return false;
    board.at(move.x, move.y) = attacker;
    const bool wins = DefenderLoses(board, move, turns_left);
    board.at(move.x, move.y) = EMPTY;
    return wins;
  }

  /// True when every reply to the attacker's move loses.
  bool DefenderLoses(Board& board, BoardSquare move, int32_t turns_left) {
    if (FiveOrMoreThrough(board, attacker, move.x, move.y)) return true;
    const int32_t defender = Other(attacker);
    if (!FiveSquaresOf(board, defender).empty()) return false;  // the defender makes five
    const std::vector<BoardSquare> fives = FiveSquaresOf(board, attacker);
    if (fives.size() >= 2) return true;
    auto loses_after = [&](BoardSquare reply) {
      board.at(reply.x, reply.y) = defender;
      const bool loses = AttackerWins(board, turns_left - 1);
      board.at(reply.x, reply.y) = EMPTY;
      return loses;
    };
    // Any other reply to a four lets the attacker make five.
    if (fives.size() == 1) return loses_after(fives[0]);
    // Not a four, so it must be an open three: with no move to two five squares it threatens nothing.
    if (mode == SolverMode::kFours || !HasDoubleFour(board, attacker)) return false;
    // A reply out of reach of every stone leaves that move standing.
    for (const BoardSquare& reply : SquaresInReach(board)) {
      board.at(reply.x, reply.y) = defender;
      const bool loses_at_once = FiveSquaresOf(board, defender).empty() && HasDoubleFour(board, attacker);
      board.at(reply.x, reply.y) = EMPTY;
      if (!loses_at_once && !loses_after(reply)) return false;
    }
    return true;
  }
};

/// The colour's five squares after its stone on move, when it had none before: they lie on its lines.
std::vector<BoardSquare> FiveSquaresNear(Board& board, int32_t colour, BoardSquare move) {
  std::vector<BoardSquare> fives;
  for (int32_t dx = -1; dx <= 1; ++dx) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t k = 1; k <= 4 && (dx != 0 || dy != 0); ++k) {
        const BoardSquare near{move.x + k * dx, move.y + k * dy};
        if (!InPlayArea(near.x, near.y) || board.at(near.x, near.y) != EMPTY) continue;
        if (std::find(fives.begin(), fives.end(), near) == fives.end() && MakesFive(board, colour, near)) {
          fives.push_back(near);
        }
      }
    }
  }
  return fives;
}

/// True when the attacker, to move, wins with at most `fours` moves before its five, each a four (or
/// the move to two five squares), every square tried.
bool WinsByFours(Board& board, int32_t attacker, int32_t fours) {
  if (!FiveSquaresOf(board, attacker).empty()) return true;
  const int32_t defender = Other(attacker);
  const std::vector<BoardSquare> defender_fives = FiveSquaresOf(board, defender);
  if (defender_fives.size() >= 2 || fours == 0) return false;
  const std::vector<BoardSquare> moves = defender_fives.empty() ? SquaresInReach(board) : defender_fives;
  for (const BoardSquare& move : moves) {
    board.at(move.x, move.y) = attacker;
    const std::vector<BoardSquare> fives = FiveSquaresNear(board, attacker, move);
    bool wins = fives.size() >= 2;
    if (fives.size() == 1) {
      board.at(fives[0].x, fives[0].y) = defender;
      wins = WinsByFours(board, attacker, fours - 1);
      board.at(fives[0].x, fives[0].y) = EMPTY;
    }
    board.at(move.x, move.y) = EMPTY;
    if (wins) return true;
  }
  return false;
}

/// Expects the line to be playable from the board: empty squares, ending in the attacker's five.
void ExpectPlayableLine(Board board, int32_t attacker, const SolverResult& result) {
  ASSERT_FALSE(result.line.empty());
  ASSERT_EQ(result.line.size() % 2, 1U) << "the attacker plays first and last";
  int32_t colour = attacker;
  for (const BoardSquare& square : result.line) {
    ASSERT_TRUE(InPlayArea(square.x, square.y) && board.at(square.x, square.y) == EMPTY) << NameOf(square);
    board.at(square.x, square.y) = colour;
    colour = Other(colour);
  }
  const BoardSquare five = result.line.back();
  EXPECT_TRUE(FiveOrMoreThrough(board, attacker, five.x, five.y)) << LineText(result.line);
  EXPECT_EQ(result.winner_stones, static_cast<int32_t>(result.line.size() + 1) / 2);
}

/// Solves, checks the line and (for a proven win) the whole proof with the referee.
SolverResult SolveAndReferee(const Board& board, int32_t attacker, SolverMode mode, int64_t nodes = kTestNodes) {
  ThreatSolver solver;
  const SolverResult result = solver.Solve(board, attacker, mode, {nodes});
  if (result.proven_win) {
    ExpectPlayableLine(board, attacker, result);
    Board played = board;
    Referee referee{solver, attacker, mode};
    EXPECT_TRUE(referee.AttackerWins(played, 40)) << "not a forced win: " << LineText(result.line);
  }
  return result;
}

/// A board drawn from row y = 1 down, each row's characters from x = 1 ('X' BLACK, 'O' WHITE, '.' empty).
Board Drawn(const std::vector<std::string_view>& rows) {
  Board board = testing::DrawBoard({});
  for (size_t i = 0; i < rows.size(); ++i) testing::DrawOnto(board, {rows[i]}, 1, static_cast<int32_t>(i) + 1);
  return board;
}

struct SolveCase {
  const char* name;
  std::vector<std::string_view> rows;
  SolverMode mode;
  bool proven;
  const char* first_move;  // the attacker's (BLACK's) first move of the line, when proven
  int32_t winner_stones;
};

// Positions with known answers, BLACK to move and attacking. Every proven line is also checked by the
// referee, and every answer without a win ends before the budget does: the search saw all it could.
TEST(ThreatSolver, AnswersTheDrawnPositions) {
  const auto fours = SolverMode::kFours;
  const auto threats = SolverMode::kThreats;
  // The four-three: e16 makes the column's four and the row's open three at once.
  const std::vector<std::string_view> four_three{"....O.....", "....X.....", "....X.....", "....X.....", ".....XX..."};
  // Eleven fours in a row, and none shorter wins.
  const std::vector<std::string_view> long_fours{"X.........", "...O....X.", ".X........", "..........", "XX..X.....",
                                                 "..X....O..", "X....O....", "..O.....O.", "X....OOX.."};
  // The same, but the four's block makes WHITE's open four on the next row.
  const std::vector<std::string_view> countered{"....O.....", "....X.....", "....X.....",
                                                "....X.....", ".....XX...", ".....OOO.."};
  // f11 makes two open threes; no four anywhere.
  const std::vector<std::string_view> three_three{"", "", "", "", "", "", "", ".....X....", ".....X....", "...XX....."};
  // The same, with WHITE's own four-three on the right (o17 fours the column and makes the row's three).
  const std::vector<std::string_view> three_three_countered{"..............X.....",
                                                            "..............O.....",
                                                            "..............O.....",
                                                            "..............O.....",
                                                            "...............OO...",
                                                            "",
                                                            "",
                                                            ".....X....",
                                                            ".....X....",
                                                            "...XX....."};
  // clang-format off
  const SolveCase cases[] = {
      {"a five square: the five at once", {"", "", "OXXXX."}, fours, true, "f18", 1},
      {"a five on the board: the game is over", {"", "", "OXXXXX."}, fours, false, "", 0},
      {"an open three: the open four at once", {"", "", "..XXX..."}, fours, true, "b18", 2},
      {"the four-three", four_three, fours, true, "e16", 3},
      {"a long line of fours", long_fours, fours, true, "a13", 12},
      {"the four-three, by threats too", four_three, threats, true, "e16", 3},
      {"the four's block is the defender's open four", countered, fours, false, "", 0},
      {"a three against the edge is no open three", {"", "", "XXX....."}, threats, false, "", 0},
      {"a three one square off the edge is open", {"", "", ".XXX...."}, fours, true, "e18", 2},
      {"the defender's five square: the block is no four", {"", "", "..XXX...", "", "", "OOOO...."}, fours, false, "", 0},
      {"the defender's five square: even a block that makes a second open three proves nothing",
       {"", "", "..XXX...", "", "", "OOOO....", ".....X..", "......X."}, threats, false, "", 0},
      {"the defender's five square: the block threatens nothing", {"", "", "OXXX....", "", "", "OOOO...."}, threats, false, "", 0},
      {"the defender's five square: even a block that makes an open four proves nothing",
       {"", "", "", "", "", "OOOO....", "....X...", "....X...", "....X..."}, fours, false, "", 0},
      {"a three-three: no four to start with", three_three, fours, false, "", 0},
      {"a three-three: won by threats", three_three, threats, true, "f11", 3},
      {"a three-three against the defender's four-three", three_three_countered, threats, false, "", 0},
  };
  // clang-format on
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SolverResult result = SolveAndReferee(Drawn(c.rows), BLACK, c.mode);
    EXPECT_EQ(result.proven_win, c.proven) << LineText(result.line);
    EXPECT_FALSE(result.budget_ran_out);
    if (!c.proven) continue;
    EXPECT_EQ(NameOf(result.first_move()), c.first_move) << LineText(result.line);
    EXPECT_EQ(result.winner_stones, c.winner_stones) << LineText(result.line);
  }
}

// Small random positions in a corner, BLACK to move: every win either search proves survives the referee,
// the threat search proves every win the fours search proves, and no win by two fours or fewer that a
// plain search of all fours finds is missed.
TEST(ThreatSolver, EveryProvenWinOfRandomCornerPositionsIsForced) {
  std::mt19937 random(20260531);
  int32_t four_wins = 0;
  int32_t threat_wins = 0;
  constexpr int64_t kRandomNodes = 20'000;
  for (int32_t game = 0; game < 150; ++game) {
    Board board = testing::DrawBoard({});
    const int32_t stones = 8 + static_cast<int32_t>(random() % 9);
    for (int32_t i = 0; i < stones; ++i) {
      const auto x = static_cast<int32_t>(1 + random() % 7);
      const auto y = static_cast<int32_t>(1 + random() % 7);
      board.at(x, y) = i % 2 == 0 ? BLACK : WHITE;
    }
    bool five = false;
    for (int32_t x = 1; x <= 7; ++x) {
      for (int32_t y = 1; y <= 7; ++y) five = five || LongestRunThrough(board, x, y) >= 5;
    }
    if (five) continue;
    std::ostringstream where;
    where << "game " << game;
    SCOPED_TRACE(where.str());
    const SolverResult by_fours = SolveAndReferee(board, BLACK, SolverMode::kFours, kRandomNodes);
    const SolverResult by_threats = SolveAndReferee(board, BLACK, SolverMode::kThreats, kRandomNodes);
    if (by_fours.proven_win) ++four_wins;
    if (by_threats.proven_win && !by_fours.proven_win) ++threat_wins;
    if (!by_threats.budget_ran_out) {
      EXPECT_TRUE(!by_fours.proven_win || by_threats.proven_win);
    }
    if (!by_fours.budget_ran_out) {
      EXPECT_EQ(by_fours.proven_win && by_fours.winner_stones <= 3, WinsByFours(board, BLACK, 2));
    }
  }
  // The corner gives enough wins to check: 20 by fours and 28 more by threats when this was written.
  EXPECT_GE(four_wins, 15);
  EXPECT_GE(threat_wins, 20);
}

struct GameCase {
  const char* name;
  const char* moves;
  size_t played;  // moves on the board
  int32_t attacker;
  SolverMode mode;
  bool proven;
  const char* first_move;
  int32_t winner_stones;
};

// Real games: the wins that were there and those that were not.
TEST(ThreatSolver, FindsTheWinsOfRealGames) {
  // Black missed a win at moves 15 and 19: j8 and then l10 make threes the defence cannot hold, but
  // Black has no four to play, so only the threat search sees them.
  const char* const game60 =
      "j10 k12 k11 l9 k9 i8 l12 i9 j9 i11 m13 n14 i10 k7 j8 j11 j7 j6 k10 l10 h10 g10 h11 k8 g12 f13 h9 h12 h8 h7 "
      "l8 l15 m7 n6 i7 g5 m11 m10 n11 l11 j13 n9 o8 n10 n8 o10 p10 o9 m8 p8 m9 q7 r6 m5 o7 p6 o11 n12 p11 q11";
  // After 21 moves Black has the four-three k17 (row 17's four, column k's three) whoever moves; White's
  // only four, f4, is answered at g4 and changes nothing.
  const char* const record_a = "b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 t11 k15 k10";
  const char* const record_a_with_four =
      "b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 t11 k15 f4 g4";
  const auto fours = SolverMode::kFours;
  const auto threats = SolverMode::kThreats;
  // clang-format off
  const GameCase cases[] = {
      {"move 15: no four", game60, 14, BLACK, fours, false, "", 0},
      {"move 15: j8 wins by threats", game60, 14, BLACK, threats, true, "j8", 4},
      {"move 19: no four", game60, 18, BLACK, fours, false, "", 0},
      {"move 19: l10 wins by threats", game60, 18, BLACK, threats, true, "l10", 3},
      {"record A, move 22: White has no win", record_a, 21, WHITE, threats, false, "", 0},
      {"record A, move 22: Black's four-three if White passes", record_a, 21, BLACK, fours, true, "k17", 3},
      {"record A, move 23: Black plays it", record_a, 22, BLACK, fours, true, "k17", 3},
      {"record A, after f4 g4: Black still has it", record_a_with_four, 23, BLACK, fours, true, "k17", 3},
      {"record A, after f4 g4: White has no win", record_a_with_four, 23, WHITE, threats, false, "", 0},
  };
  // clang-format on
  for (const GameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SolverResult result = SolveAndReferee(GameBoard(c.moves, c.played), c.attacker, c.mode);
    EXPECT_EQ(result.proven_win, c.proven) << LineText(result.line);
    EXPECT_FALSE(result.budget_ran_out);
    if (!c.proven) continue;
    EXPECT_EQ(NameOf(result.first_move()), c.first_move) << LineText(result.line);
    EXPECT_EQ(result.winner_stones, c.winner_stones) << LineText(result.line);
  }
}

// A win that starts with a given move: the review asks whether the move played kept the mover's win.
TEST(ThreatSolver, ProvesAWinThatStartsWithAGivenMove) {
  const char* const game60 =
      "j10 k12 k11 l9 k9 i8 l12 i9 j9 i11 m13 n14 i10 k7 j8 j11 j7 j6 k10 l10 h10 g10 h11 k8 g12 f13 h9 h12 h8 h7";
  const char* const record_a = "b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 t11 k15";
  struct AfterCase {
    const char* name;
    Board board;
    int32_t attacker;
    const char* move;
    SolverMode mode;
    bool proven;
    int32_t winner_stones;
  };
  // clang-format off
  const AfterCase cases[] = {
      {"the open three j8 that the game played", GameBoard(game60, 14), BLACK, "j8", SolverMode::kThreats, true, 4},
      {"the four j7, then l10's threes", GameBoard(game60, 16), BLACK, "j7", SolverMode::kThreats, true, 4},
      {"a quiet move far away", GameBoard(game60, 14), BLACK, "t1", SolverMode::kThreats, false, 0},
      {"a three when only fours count", GameBoard(game60, 14), BLACK, "j8", SolverMode::kFours, false, 0},
      {"record A's four-three k17", GameBoard(record_a, 21), BLACK, "k17", SolverMode::kFours, true, 3},
      {"White's four f4 wins nothing", GameBoard(record_a, 21), WHITE, "f4", SolverMode::kThreats, false, 0},
      {"a five", Drawn({"XXXX.", "OOO.."}), BLACK, "e20", SolverMode::kFours, true, 1},
      {"a square taken", Drawn({"XXXX.", "OOO.."}), BLACK, "a20", SolverMode::kFours, false, 0},
  };
  // clang-format on
  ThreatSolver solver;
  for (const AfterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ProtocolSquare named = testing::SquaresNamed(c.move).front();
    const SolverResult result =
        solver.SolveAfter(c.board, c.attacker, {named.x + 1, named.y + 1}, c.mode, {kTestNodes});
    EXPECT_EQ(result.proven_win, c.proven) << LineText(result.line);
    EXPECT_FALSE(result.budget_ran_out);
    if (!c.proven) continue;
    EXPECT_EQ(NameOf(result.first_move()), c.move);
    EXPECT_EQ(result.winner_stones, c.winner_stones) << LineText(result.line);
    ExpectPlayableLine(c.board, c.attacker, result);
  }
}

// The squares a defence can use: for an open three its two stopping squares, for a four-three the point
// and the five square of its four.
TEST(ThreatSolver, NamesTheSquaresADefenceCanUse) {
  struct DefenceCase {
    const char* name;
    Board board;
    const char* squares;
  };
  const DefenceCase cases[] = {
      {"an open three", Drawn({"", "", "..XXX..."}), "b18 f18"},
      {"record A's four-three",
       GameBoard("b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 t11 k15", 21), "k17 l17"},
  };
  for (const DefenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SolverResult result = SolveThreats(c.board, BLACK, SolverMode::kFours, {kTestNodes});
    ASSERT_TRUE(result.proven_win);
    for (const ProtocolSquare& named : testing::SquaresNamed(c.squares)) {
      const BoardSquare square{named.x + 1, named.y + 1};
      EXPECT_NE(std::find(result.defence_squares.begin(), result.defence_squares.end(), square),
                result.defence_squares.end())
          << NameOf(square) << " not in " << LineText(result.defence_squares);
    }
  }
}

// Collisions planted in the table claim no win: a stored win's move is searched like any other, and a proof
// it led to is searched again without stored wins before it is reported.
TEST(ThreatSolver, PlantedCollisionsClaimNoWin) {
  // OXXX: BLACK's fours are legal but lead nowhere; a win planted for the first of them proves nothing.
  const Board closed = Drawn({"", "", "OXXX....."});
  ThreatSolver solver;
  for (int32_t depth = 1; depth <= 3; ++depth) {
    solver.PlantForTest(closed, BLACK, SolverMode::kFours, false, true, depth, {5, 3});
    const SolverResult planted = solver.Solve(closed, BLACK, SolverMode::kFours, {kTestNodes});
    EXPECT_FALSE(planted.proven_win) << LineText(planted.line);
  }
  // A true win planted: it leads the way, the proof is searched again, and the answer is the one a table
  // without it gives.
  const Board three_three = Drawn({"", "", "", "", "", "", "", ".....X....", ".....X....", "...XX....."});
  const ProtocolSquare f11 = testing::SquaresNamed("f11").front();
  solver.NewTable();
  const SolverResult fresh = solver.Solve(three_three, BLACK, SolverMode::kThreats, {kTestNodes});
  ASSERT_TRUE(fresh.proven_win);
  solver.NewTable();
  solver.PlantForTest(three_three, BLACK, SolverMode::kThreats, false, true, fresh.depth, {f11.x + 1, f11.y + 1});
  const SolverResult led = solver.Solve(three_three, BLACK, SolverMode::kThreats, {kTestNodes});
  EXPECT_TRUE(led.proven_win);
  EXPECT_EQ(led.line, fresh.line);
  EXPECT_EQ(led.rechecked, 1);
}

// The budget: nodes alone give the same answer every time, a search that needs more says so, and a
// clock at its deadline stops the search before its first stone.
TEST(ThreatSolver, KeepsToItsBudget) {
  const Board board = Drawn({"X.........", "...O....X.", ".X........", "..........", "XX..X.....", "..X....O..",
                             "X....O....", "..O.....O.", "X....OOX.."});
  ThreatSolver solver;
  const SolverResult full = solver.Solve(board, BLACK, SolverMode::kFours, {kTestNodes});
  ASSERT_TRUE(full.proven_win);
  // Asked again on the same table, the same line costs fewer stones; on a new table, the same stones.
  const SolverResult shared = solver.Solve(board, BLACK, SolverMode::kFours, {kTestNodes});
  EXPECT_EQ(shared.line, full.line);
  EXPECT_LT(shared.nodes, full.nodes);
  solver.NewTable();
  const SolverResult again = solver.Solve(board, BLACK, SolverMode::kFours, {kTestNodes});
  EXPECT_EQ(again.line, full.line);
  EXPECT_EQ(again.nodes, full.nodes);

  solver.NewTable();
  const SolverResult short_of_nodes = solver.Solve(board, BLACK, SolverMode::kFours, {full.nodes - 1});
  EXPECT_FALSE(short_of_nodes.proven_win);
  EXPECT_TRUE(short_of_nodes.budget_ran_out);
  EXPECT_EQ(short_of_nodes.nodes, full.nodes - 1);
  EXPECT_TRUE(short_of_nodes.line.empty());

  testing::FakeClock clock(5000);
  solver.NewTable();
  const SolverResult at_deadline = solver.Solve(board, BLACK, SolverMode::kFours, {kTestNodes, &clock, 5000});
  EXPECT_FALSE(at_deadline.proven_win);
  EXPECT_TRUE(at_deadline.budget_ran_out);
  EXPECT_EQ(at_deadline.nodes, 0);
  const SolverResult before_deadline = solver.Solve(board, BLACK, SolverMode::kFours, {kTestNodes, &clock, 5001});
  EXPECT_EQ(before_deadline.line, full.line);
}

}  // namespace
}  // namespace quintet
