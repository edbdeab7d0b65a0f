/*
 * Holds one game's board, its moves and its result. Play is the only way stones are added. It
 * refuses taken squares and any move after the end, so the board always matches the move list. The
 * free functions rebuild the result from the last move, or replay a list of moves to check each
 * one.
 */
#include "game/referee.h"

#include "board/five_in_row.h"

namespace quintet {

Referee::Referee() { ResetBoard(board_); }

bool Referee::IsFree(ProtocolSquare square) const {
  // InPlayArea is checked first, so StoneAt is never read off the board.
  return InPlayArea(square.x + 1, square.y + 1) && StoneAt(square) == EMPTY;
}

GameResult Referee::Play(ProtocolSquare square) {
  // An ended game or a taken square changes nothing, and the current result is returned.
  if (result_ != GameResult::kGoesOn || !IsFree(square)) return result_;
  // The colour is read from ToMove before the move is pushed, while the count still shows the
  // mover.
  board_.at(square.x + 1, square.y + 1) = ToMove();
  moves_.push_back(square);
  result_ = ResultAfter(board_, moves_);
  return result_;
}

bool Referee::TakeBack() {
  if (moves_.empty()) return false;
  const ProtocolSquare last = moves_.back();
  board_.at(last.x + 1, last.y + 1) = EMPTY;
  moves_.pop_back();
  // Play refuses moves after the game ends, so the position before any move was still ongoing.
  result_ = GameResult::kGoesOn;
  return true;
}

int32_t Referee::RunIfPlayed(ProtocolSquare square, int32_t colour) const {
  // Returns 0 for a square off the board or already taken. A trial copy is used so the real board
  // stays unchanged.
  if (!IsFree(square)) return 0;
  Board trial = board_;
  trial.at(square.x + 1, square.y + 1) = colour;
  return LongestRunThrough(trial, square.x + 1, square.y + 1);
}

std::vector<ProtocolSquare> Referee::FreeNeighbours() const {
  std::vector<ProtocolSquare> squares;
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      if (board_.at(x, y) != EMPTY) continue;
      bool near = false;
      for (int32_t dx = -1; dx <= 1; ++dx) {
        // The 3x3 scan includes the square itself, which is empty. At the edges the border ring
        // lets x±1 and y±1 be read.
        for (int32_t dy = -1; dy <= 1; ++dy) near = near || IsStone(board_.at(x + dx, y + dy));
      }
      // Converts the ringed 1-based coordinates back to 0-based protocol coordinates.
      if (near) squares.push_back({x - 1, y - 1});
    }
  }
  return squares;
}

std::vector<ProtocolSquare> Referee::WinningLine() const {
  std::vector<ProtocolSquare> line;
  if (result_ != GameResult::kBlackWins && result_ != GameResult::kWhiteWins) return line;
  // A win can only come from the last move, so the line through that move is the winning one.
  const ProtocolSquare last = moves_.back();
  for (const BoardSquare& square : LongestLineThrough(board_, last.x + 1, last.y + 1)) {
    line.push_back({square.x - 1, square.y - 1});
  }
  return line;
}

GameResult ResultAfter(const Board& board, std::span<const ProtocolSquare> moves) {
  if (moves.empty()) return GameResult::kGoesOn;
  const ProtocolSquare last = moves.back();
  // An odd count means Black moved last, for example with 3 moves the third belongs to Black.
  const int32_t colour = moves.size() % 2 == 1 ? BLACK : WHITE;
  // Only the last move can have made a new five, so only the lines through it are checked.
  if (FiveOrMoreThrough(board, colour, last.x + 1, last.y + 1)) {
    return colour == BLACK ? GameResult::kBlackWins : GameResult::kWhiteWins;
  }
  // The win is checked before the full board, so a five made on the last free square counts as a
  // win, not a draw.
  if (moves.size() >= static_cast<size_t>(kBoardSide * kBoardSide)) return GameResult::kDraw;
  return GameResult::kGoesOn;
}

std::optional<Referee> PlayedGame(std::span<const ProtocolSquare> moves, std::string& error) {
  Referee referee;
  for (size_t i = 0; i < moves.size(); ++i) {
    const ProtocolSquare square = moves[i];
    const std::string move = "move " + std::to_string(i + 1);
    // This is checked before SquareName is used, so an off-board square is reported with no square
    // name.
    if (!InPlayArea(square.x + 1, square.y + 1)) {
      error = move + ": off the board";
      return std::nullopt;
    }
    const std::string named = move + " (" + SquareName(square) + "): ";
    // The ended check comes before the taken check, so a move after the end is reported as such
    // even when its square is taken.
    if (referee.Result() != GameResult::kGoesOn) {
      error = named + "the game has ended";
      return std::nullopt;
    }
    if (!referee.IsFree(square)) {
      error = named + "the square is taken";
      return std::nullopt;
    }
    referee.Play(square);
  }
  return referee;
}

}  // namespace quintet
