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

/// How far a claim about a win goes: a proven line, a search that ran out of nodes, or one that finished.
enum class Claim {
  kProven,         // a line is given
  kWithinBudget,   // no proof found within the budget: the search ran out, so none may still exist
  kSearchedToEnd,  // the search finished without a win: none exists under the solver's rules and depths
};

/// "proven", "no-proof-within-budget" or "searched-to-end", as the JSON writes it.
std::string ClaimName(Claim claim);

/// A count of nodes as a player reads it: 40000 as "40,000".
std::string NodesText(int64_t nodes);

/// The mover's fours a saving move may start with, each answered on its five square.
inline constexpr int32_t kMostForcingFours = 2;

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

/// The win in a player's words, each move named: "Black wins by force: j8, then l10 after White's j11, then
/// m10 after White's i7".
std::string ForcedWinWords(const ProvenWin& win);

/// The solver's answer to "does this side win?": the win, or whether the search that found none ran out.
struct WinSearch {
  std::optional<ProvenWin> win;
  bool ran_out = false;  // without a win: a search stopped at its budget

  Claim AsClaim() const { return win ? Claim::kProven : ran_out ? Claim::kWithinBudget : Claim::kSearchedToEnd; }
};

/// Whether a move leaves the opponent no proven win, and how far that was searched.
struct SaveCheck {
  bool saves = false;
  bool ran_out = false;  // a search behind "no win found" stopped at its budget

  Claim AsClaim() const { return ran_out ? Claim::kWithinBudget : Claim::kSearchedToEnd; }
};

/// The side to move against the opponent's proven win.
struct Defence {
  std::optional<ProvenWin> threat;            // the opponent's win if the side to move passed
  std::optional<ProtocolSquare> saving_move;  // a move after which the solver finds the opponent no win
  bool saving_ran_out = false;                // the search behind that move's "no win" stopped at its budget
  int32_t tried = 0;                          // the moves tried
  // Without a saving move: the moves not tried are shown by the rules to lose as well (the opponent holds
  // a five square, and every square that takes one was tried).
  bool lost_by_rules = false;

  /// True when the opponent has a proven win and every move tried leaves it one: no defence found.
  bool Lost() const { return threat.has_value() && !saving_move.has_value(); }
  /// True when that is proven: every move that could defend was tried and loses.
  bool ProvenLost() const { return Lost() && lost_by_rules; }
  Claim SavingClaim() const { return saving_ran_out ? Claim::kWithinBudget : Claim::kSearchedToEnd; }
};

/// The questions, on one solver. A few answers are kept, so a position asked twice (after a move, then
/// before the next) is solved once.
class Prover {
 public:
  explicit Prover(ProofBudget budget = {});

  /// The proven win of `attacker`, taken as the side to move on the board; nothing when none is found.
  std::optional<ProvenWin> Win(const Board& board, int32_t attacker) { return Search(board, attacker).win; }

  /// The same, saying whether a search that found no win ran out of nodes.
  WinSearch Search(const Board& board, int32_t attacker);

  /// For a hint: the shorter of the wins by fours and by threats, so that the count after the defender's
  /// reply is never larger than before it less one.
  std::optional<ProvenWin> ShortestWin(const Board& board, int32_t attacker);

  /// A proven win of `attacker` that starts with its stone on the empty `move`, the opponent to answer it:
  /// the move completes five, or is a four or an open three that the solver carries on to a win.
  std::optional<ProvenWin> WinStartingWith(const Board& board, int32_t attacker, ProtocolSquare move);

  /// Whether `mover`'s stone on `move` leaves the opponent no proven win. A four of the mover's is answered
  /// on its five square and the mover looks again, up to `fours` fours deep.
  SaveCheck Saves(const Board& board, int32_t mover, ProtocolSquare move, int32_t fours = kMostForcingFours);

  /// The opponent's win if `mover` (to move) passed, and when there is one a move of the mover's that
  /// leaves it none: `first` is tried first, then the squares the opponent's proof stands on and the
  /// mover's fours; `except` never, as a move known to lose. The first that saves is named, with how far its
  /// search went.
  Defence FindDefence(const Board& board, int32_t mover, std::optional<ProtocolSquare> first = std::nullopt,
                      std::optional<ProtocolSquare> except = std::nullopt, int32_t fours = kMostForcingFours);

  /// The nodes one question may take, both searches: what "within N nodes" counts.
  int64_t QuestionNodes() const { return budget_.four_nodes + budget_.threat_nodes; }

  const ProofBudget& Budget() const { return budget_; }

  /// For tests: keeps `win` as the answer for `board` and `attacker` under `key` instead of the position's
  /// own key, as a collision would.
  void KeepAnswerForTest(uint64_t key, const Board& board, int32_t attacker, std::optional<ProvenWin> win);
  /// The key under which the answer for a position is kept.
  static uint64_t PositionKey(const Board& board, int32_t attacker);
  int64_t NodesSpent() const { return nodes_spent_; }  // every solver node so far, for the review's figures

 private:
  void FindSavingMove(const Board& board, int32_t mover, std::optional<ProtocolSquare> first,
                      std::optional<ProtocolSquare> except, int32_t fours_left, Defence& defence);
  std::optional<ProvenWin> Answer(const SolverResult& result, int32_t attacker, bool* ran_out = nullptr);

  struct Known {
    uint64_t key = 0;
    Board board{};  // the position itself: a key shared by another position answers nothing
    int32_t attacker = 0;
    std::optional<ProvenWin> win;
    bool ran_out = false;
  };
  ProofBudget budget_;
  ThreatSolver solver_;
  std::array<Known, 8> known_{};
  size_t next_known_ = 0;
  int64_t nodes_spent_ = 0;
};

}  // namespace quintet
