#pragma once

// The referee: whether a list of moves is a legal game, and how it ended.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/protocol_square.h"

namespace quintet {

/// Where a game stands.
enum class GameResult { kGoesOn, kBlackWins, kWhiteWins, kDraw };

/// The referee of one freestyle game: black moves first, the sides alternate, five or more in a row wins,
/// a full board without one is a draw. On its board BLACK marks the first player's stones and WHITE the
/// second's, whichever program plays them.
class Referee {
 public:
  Referee();

  /// BLACK or WHITE: the colour whose turn it is.
  int32_t ToMove() const { return moves_.size() % 2 == 0 ? BLACK : WHITE; }

  /// True when the square lies on the board and holds no stone.
  bool IsFree(ProtocolSquare square) const;

  /// Plays a free square for the side to move while the game goes on; returns the result after it.
  GameResult Play(ProtocolSquare square);

  /// Takes the last move back; false when there is none.
  bool TakeBack();

  /// The stone on the square: EMPTY, BLACK or WHITE.
  int32_t StoneAt(ProtocolSquare square) const { return board_.at(square.x + 1, square.y + 1); }

  /// The longest line the colour would have through the square if it played there.
  int32_t RunIfPlayed(ProtocolSquare square, int32_t colour) const;

  /// Every free square next to a stone, by x and then y.
  std::vector<ProtocolSquare> FreeNeighbours() const;

  /// The moves played, in order.
  const std::vector<ProtocolSquare>& Moves() const { return moves_; }

  GameResult Result() const { return result_; }

  /// The winning line (five or more, through the last move) once a side has won; empty otherwise.
  std::vector<ProtocolSquare> WinningLine() const;

 private:
  Board board_;
  std::vector<ProtocolSquare> moves_;
  GameResult result_ = GameResult::kGoesOn;
};

/// Where a game stands once its moves from black's first are on the board: the last move's side has won
/// when it has five or more in a row through that move, a full board is a draw.
GameResult ResultAfter(const Board& board, std::span<const ProtocolSquare> moves);

/// The referee after the moves from black's first when they are a game; nothing otherwise, with the first
/// wrong move named in error: "move 2: off the board", "move 2 (j11): the square is taken", "move 10 (j11):
/// the game has ended".
std::optional<Referee> PlayedGame(std::span<const ProtocolSquare> moves, std::string& error);

}  // namespace quintet
