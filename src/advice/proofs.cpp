#include "advice/proofs.h"

#include <algorithm>

#include "advice/threat_shapes.h"
#include "board/five_in_row.h"
#include "game/colours.h"

namespace quintet {
namespace {

constexpr int32_t kMostForcingFours = 2;  // the mover's fours a saving move may start with

BoardSquare OnBoard(ProtocolSquare square) { return {square.x + 1, square.y + 1}; }

bool IsEmpty(const Board& board, ProtocolSquare square) {
  return InPlayArea(square.x + 1, square.y + 1) && board.at(square.x + 1, square.y + 1) == EMPTY;
}

Board WithStone(Board board, int32_t colour, ProtocolSquare square) {
  board.at(square.x + 1, square.y + 1) = colour;
  return board;
}

bool SamePlayArea(const Board& a, const Board& b) {
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      if (a.at(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

}  // namespace

/// The stones of the play area and who is to attack, as one number (FNV-1a).
uint64_t Prover::PositionKey(const Board& board, int32_t attacker) {
  uint64_t key = 14695981039346656037ULL ^ static_cast<uint64_t>(attacker);
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      key = (key ^ static_cast<uint64_t>(board.at(x, y))) * 1099511628211ULL;
    }
  }
  return key;
}

void Prover::KeepAnswerForTest(uint64_t key, const Board& board, int32_t attacker, std::optional<ProvenWin> win) {
  known_[next_known_] = {key, board, attacker, std::move(win)};
  next_known_ = (next_known_ + 1) % known_.size();
}

std::string ProvenLineText(const std::vector<ProtocolSquare>& line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) text += ' ';
    if (i % 2 == 1) text += '(';
    text += SquareName(line[i]);
    if (i % 2 == 1) text += ')';
  }
  return text;
}

std::string ProvenWinText(const ProvenWin& win) {
  return ColourName(win.winner) + " wins by force in " + std::to_string(win.winner_stones) + ": " +
         ProvenLineText(win.line);
}

Prover::Prover(ProofBudget budget) : budget_(budget) {
  // The review's lines are those a search without stored wins finds.
  solver_.UseStoredWins(false);
}

std::optional<ProvenWin> Prover::Answer(const SolverResult& result, int32_t attacker) {
  nodes_spent_ += result.nodes;
  if (!result.proven_win) return std::nullopt;
  ProvenWin win;
  win.winner = attacker;
  win.winner_stones = result.winner_stones;
  for (const BoardSquare& square : result.line) win.line.push_back({square.x - 1, square.y - 1});
  for (const BoardSquare& square : result.defence_squares) win.defence_squares.push_back({square.x - 1, square.y - 1});
  return win;
}

std::optional<ProvenWin> Prover::Win(const Board& board, int32_t attacker) {
  const uint64_t key = PositionKey(board, attacker);
  for (const Known& known : known_) {
    if (known.key == key && key != 0 && known.attacker == attacker && SamePlayArea(known.board, board))
      return known.win;
  }
  // Each question on a table of its own: an answer never depends on the questions asked before it.
  solver_.NewTable();
  std::optional<ProvenWin> win =
      Answer(solver_.Solve(board, attacker, SolverMode::kFours, {budget_.four_nodes}), attacker);
  solver_.NewTable();
  if (!win) win = Answer(solver_.Solve(board, attacker, SolverMode::kThreats, {budget_.threat_nodes}), attacker);
  known_[next_known_] = {key, board, attacker, win};
  next_known_ = (next_known_ + 1) % known_.size();
  return win;
}

std::optional<ProvenWin> Prover::WinStartingWith(const Board& board, int32_t attacker, ProtocolSquare move) {
  if (!IsEmpty(board, move)) return std::nullopt;
  solver_.NewTable();
  std::optional<ProvenWin> win =
      Answer(solver_.SolveAfter(board, attacker, OnBoard(move), SolverMode::kFours, {budget_.four_nodes}), attacker);
  if (!win) {
    solver_.NewTable();
    win = Answer(solver_.SolveAfter(board, attacker, OnBoard(move), SolverMode::kThreats, {budget_.threat_nodes}),
                 attacker);
  }
  return win;
}

bool Prover::Saves(const Board& board, int32_t mover, ProtocolSquare move) {
  return Saves(board, mover, move, kMostForcingFours);
}

bool Prover::Saves(const Board& board, int32_t mover, ProtocolSquare move, int32_t fours_left) {
  if (!IsEmpty(board, move)) return false;
  const int32_t opponent = OtherColour(mover);
  if (CompletesFive(board, mover, move.x + 1, move.y + 1)) return true;
  const Board after = WithStone(board, mover, move);
  if (!FindThreats(after, opponent).five_squares.empty()) return false;  // the opponent completes five
  const std::vector<ProtocolSquare> fives = FindThreats(after, mover).five_squares;
  if (fives.size() >= 2) return true;
  if (fives.empty()) return !Win(after, opponent);
  // A four: the opponent must take its five square, and the mover is to play again.
  if (fours_left == 0) return false;
  const Board blocked = WithStone(after, opponent, fives.front());
  const std::optional<ProvenWin> threat = Win(blocked, opponent);
  return !threat || SavingMove(blocked, mover, *threat, std::nullopt, std::nullopt, fours_left - 1).has_value();
}

std::optional<ProtocolSquare> Prover::SavingMove(const Board& board, int32_t mover, const ProvenWin& threat,
                                                 std::optional<ProtocolSquare> first,
                                                 std::optional<ProtocolSquare> except, int32_t fours_left) {
  std::vector<ProtocolSquare> candidates;
  if (first) candidates.push_back(*first);
  candidates.insert(candidates.end(), threat.defence_squares.begin(), threat.defence_squares.end());
  const std::vector<ProtocolSquare> fours = FourSquares(board, mover);
  candidates.insert(candidates.end(), fours.begin(), fours.end());
  std::vector<ProtocolSquare> tried;
  for (const ProtocolSquare& candidate : candidates) {
    if (except && candidate == *except) continue;
    if (std::find(tried.begin(), tried.end(), candidate) != tried.end()) continue;
    tried.push_back(candidate);
    if (Saves(board, mover, candidate, fours_left)) return candidate;
  }
  return std::nullopt;
}

Defence Prover::FindDefence(const Board& board, int32_t mover, std::optional<ProtocolSquare> first,
                            std::optional<ProtocolSquare> except) {
  Defence defence;
  defence.threat = Win(board, OtherColour(mover));
  if (defence.threat) defence.saving_move = SavingMove(board, mover, *defence.threat, first, except, kMostForcingFours);
  return defence;
}

}  // namespace quintet
