#pragma once

// The engine's advice in process: its decision for any position, the same every time, with proofs.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "advice/move_words.h"
#include "advice/proofs.h"
#include "board/protocol_square.h"
#include "decision/decision_record.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/worker_launcher.h"
#include "search/engine_state.h"
#include "search/search_driver.h"

namespace quintet {

/// A clock that never moves: a decision under it never runs out of time, and its sleeps return at once.
class StoppedClock final : public Clock {
 public:
  uint32_t TickCount() override { return 0; }
  void Sleep(int32_t) override {}
};

/// How the advice engine searches.
struct AdviceSettings {
  int32_t depth = kSearchDepth;  // plies of a search line, 1 to 15
  int32_t search_threads = 1;    // 1: every run gives the same scores, bounds included
  size_t table_bytes = size_t{16} << 20;
  ProofBudget proofs;  // the solver's budgets, nodes only
};

/// Every decision starts the generator here, so a position gets the same advice whenever it is asked.
inline constexpr uint32_t kAdviceSeed = 20261214;

/// The engine's choice for the side to move of a position.
struct Advice {
  bool available = false;  // false when the game is over or the board full
  int32_t colour = BLACK;  // the side to move
  ProtocolSquare move;
  DecisionRecord decision;         // its squares in protocol coordinates; scores from the side to move
  std::optional<Outcome> outcome;  // in the game's colours: the decision's, else the proof's; only when decided
  MoveDescription words;           // what the move would do
  std::optional<ProvenWin> proof;  // the side to move's proven win, when the solver finds one
  Defence defence;                 // a hint's: the opponent's win if the side to move passed, and a saving move
  // A hint's proof in a player's words, each move named: "Black wins by force: j8, then l10 after White's j11,
  // ...", "White threatens to win by force: ...; k8 leaves White no forced win" (or, when the search behind k8
  // ran out, "after k8 the solver finds no forced win for White (within 40,000 nodes)"), "The position is
  // lost: ..." or "No defence found among the 6 moves tried: ..."; empty without a proof.
  std::string proof_words;
};

/// The engine's best score of a decision from the side to move, an evaluation: +5 when it completes five, the
/// search's best when a search ran, nothing when a rule blocked a four without searching or the best is no
/// evaluation (a placeholder of a full board). Whether the game is won is the outcome's to say.
std::optional<int32_t> DecisionScore(const DecisionRecord& decision);

/// The name of a colour of the engine's record (BLACK the side that decided) in the game's colours.
std::string AdviceColourName(const Advice& advice, int32_t engine_colour);

/// The move decision of the engine library, in process and apart from any game engine: its own state, a
/// stopped clock, a fixed seed and a fresh table for every position, so the same position always gets the
/// same advice.
class Advisor {
 public:
  explicit Advisor(AdviceSettings settings = {});
  Advisor(const Advisor&) = delete;
  Advisor& operator=(const Advisor&) = delete;

  /// The engine's move for the side to move after the first `count` moves of the game (black first).
  Advice Advise(const std::vector<ProtocolSquare>& moves, size_t count);

  const AdviceSettings& Settings() const { return settings_; }

  /// The solver the advice asks, with its budgets; a review asks it about the moves played too.
  Prover& Proofs() { return prover_; }
  const Prover& Proofs() const { return prover_; }

 private:
  AdviceSettings settings_;
  Prover prover_;
  StoppedClock clock_;
  SeededRandom random_;
  std::unique_ptr<WorkerLauncher> workers_;
  std::unique_ptr<EngineState> state_;
};

/// A hint for the side to move after all the moves: an Advisor of its own, so nothing else changes. It
/// searches at the engine's own depth at least. With a proven win the hint is the line's first move; against
/// the opponent's proven win it is a move that leaves none (the engine's when it does), and `defence` says
/// which, or that every move tried loses.
Advice Hint(const std::vector<ProtocolSquare>& moves, AdviceSettings settings = {});

}  // namespace quintet
