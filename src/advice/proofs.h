#pragma once

// Proven wins for the advice: the threat-space solver asked what a hint and a review need to know. Every
// budget is in nodes, so the native build and the page give the same answers.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/outcome.h"
#include "board/protocol_square.h"
#include "solver/threat_solver.h"

namespace quintet {

/// The solver's budgets for one question: a search by fours first, then one by fours and open threes.
struct ProofBudget {
  int64_t four_nodes = 20'000;
  int64_t threat_nodes = 20'000;
};

/// A win the solver proved.
struct ProvenWin {
  int32_t winner = BLACK;
  // From the winner's first move to its five, the winner's and the defender's moves alternately.
  std::vector<ProtocolSquare> line;
  int32_t winner_stones = 0;                    // the winner's stones in the line, its five included
  std::vector<ProtocolSquare> defence_squares;  // the squares the proof stands on

  /// The win as an outcome: the winner, its stones to play, by proof.
  Outcome AsOutcome() const { return {winner, winner_stones, OutcomeBy::kProof}; }
};

/// "j8 (j11) l10 (i7) m10": the winner's stones, each defender reply in brackets.
std::string ProvenLineText(const std::vector<ProtocolSquare>& line);

/// "Black wins by force in 4: j8 (j11) l10 (i7) k10 (h10) m10".
std::string ProvenWinText(const ProvenWin& win);

/// The side to move against the opponent's proven win.
struct Defence {
  std::optional<ProvenWin> threat;            // the opponent's win if the side to move passed
  std::optional<ProtocolSquare> saving_move;  // a move after which the solver finds the opponent no win

  /// True when the opponent has a proven win and every move tried leaves it one.
  bool Lost() const { return threat.has_value() && !saving_move.has_value(); }
};

/// The questions, on one solver. A few answers are kept, so a position asked twice (after a move, then
/// before the next) is solved once.
class Prover {
 public:
  explicit Prover(ProofBudget budget = {});

  /// The proven win of `attacker`, taken as the side to move on the board; nothing when none is found.
  std::optional<ProvenWin> Win(const Board& board, int32_t attacker);

  /// A proven win of `attacker` that starts with its stone on the empty `move`, the opponent to answer it:
  /// the move completes five, or is a four or an open three that the solver carries on to a win.
  std::optional<ProvenWin> WinStartingWith(const Board& board, int32_t attacker, ProtocolSquare move);

  /// Whether `mover`'s stone on `move` leaves the opponent no proven win. A four of the mover's is answered
  /// on its five square and the mover looks again, up to two fours deep.
  bool Saves(const Board& board, int32_t mover, ProtocolSquare move);

  /// The opponent's win if `mover` (to move) passed, and when there is one a move of the mover's that
  /// leaves it none: `first` is tried first, then the squares the opponent's proof stands on and the
  /// mover's fours; `except` never.
  Defence FindDefence(const Board& board, int32_t mover, std::optional<ProtocolSquare> first = std::nullopt,
                      std::optional<ProtocolSquare> except = std::nullopt);

  const ProofBudget& Budget() const { return budget_; }

  /// For tests: keeps `win` as the answer for `board` and `attacker` under `key` instead of the position's
  /// own key, as a collision would.
  void KeepAnswerForTest(uint64_t key, const Board& board, int32_t attacker, std::optional<ProvenWin> win);
  /// The key under which the answer for a position is kept.
  static uint64_t PositionKey(const Board& board, int32_t attacker);
  int64_t NodesSpent() const { return nodes_spent_; }  // every solver node so far, for the review's figures

 private:
  bool Saves(const Board& board, int32_t mover, ProtocolSquare move, int32_t fours_left);
  std::optional<ProtocolSquare> SavingMove(const Board& board, int32_t mover, const ProvenWin& threat,
                                           std::optional<ProtocolSquare> first, std::optional<ProtocolSquare> except,
                                           int32_t fours_left);
  std::optional<ProvenWin> Answer(const SolverResult& result, int32_t attacker);

  struct Known {
    uint64_t key = 0;
    Board board{};  // the position itself: a key shared by another position answers nothing
    int32_t attacker = 0;
    std::optional<ProvenWin> win;
  };
  ProofBudget budget_;
  ThreatSolver solver_;
  std::array<Known, 8> known_{};
  size_t next_known_ = 0;
  int64_t nodes_spent_ = 0;
};

}  // namespace quintet
