#pragma once

// The review's verdict rules: how one move of a game is judged against the engine's advice before it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "advice/advisor.h"
#include "advice/move_words.h"
#include "advice/proofs.h"
#include "board/protocol_square.h"

namespace quintet {

/// What the review says of a move; where several apply, the first in this order names it.
enum class Verdict {
  kFiveMissed,           // the mover could complete five and did not
  kFourNotBlocked,       // the opponent had a four; the move neither completed five nor took its square
  kWinMissed,            // the mover had a proven win and the move keeps none
  kOpenThreeNotBlocked,  // the opponent had an open three, the move neither blocked it nor made a four or five,
                         // and after it the opponent's win is proven
  kDoubleThreatAllowed,  // after it the opponent can make two threats with one stone and its win is proven, and
                         // a move the solver shows leaves none prevented it
  kLossAllowed,          // after it the opponent's win is proven, and a move the review names leaves none
  kEngineAgrees,         // the engine's move, or among its best list when the search decided
  kEngineDiffers,        // anything else
};
inline constexpr size_t kVerdictCount = 8;

/// The verdict's name: "five-missed", "four-not-blocked", "win-missed", "open-three-not-blocked",
/// "double-threat-allowed", "loss-allowed", "engine-agrees" or "engine-differs".
std::string VerdictName(Verdict verdict);

/// True for the first six verdicts: a win or a threat missed, or a loss let through.
constexpr bool IsMistake(Verdict verdict) { return verdict <= Verdict::kLossAllowed; }

/// One move of the game, reviewed.
struct MoveReview {
  size_t number = 0;  // from 1
  int32_t colour = BLACK;
  ProtocolSquare square;
  MoveDescription words;  // what the move did
  Advice engine;          // the engine's choice in the position before the move
  Verdict verdict = Verdict::kEngineDiffers;
  std::string note;                     // why, in a player's words
  std::optional<int32_t> engine_score;  // the engine's best, from the mover's side
  std::optional<int32_t> move_score;    // the move's own score in the same search, when it was a root
  bool move_score_exact = true;         // false when the search proved only an upper bound
  std::optional<int32_t> score_after;   // the search's score after the move, from Black's side
  // Beside the evaluations above, what is decided: before the move (the engine's outcome), by the move itself
  // (counted from before it) and after it. Only these say a game is won.
  std::optional<Outcome> engine_outcome;
  std::optional<Outcome> move_outcome;
  std::optional<Outcome> outcome_after;
  // The proven line the verdict speaks of: the mover's missed win, the opponent's win after the move (or
  // in a position already lost), else the mover's win that the move keeps; empty when there is none.
  std::vector<ProtocolSquare> line;
  std::optional<ProtocolSquare> saving_move;  // a move after which the solver found the opponent no win
  // What the verdict claims: a proven line, or for a verdict that names a saving move, how far the search
  // behind that move went; nothing for a note that claims no win.
  std::optional<Claim> claim;
  std::optional<Claim> saving_claim;           // how far the search behind `saving_move` went
  std::optional<ProtocolSquare> forced_block;  // after the mover's four: the block, and `line` starts after it
  // Before the move: the opponent's win if the mover passed was proven, and no move tried (`defences_tried`)
  // leaves it none.
  bool no_defence_found = false;
  int32_t defences_tried = 0;
  bool already_lost = false;  // no defence found, and the rules show the moves not tried lose too
  // Before the move the mover held the game: it had a proven win, or a move it could have played left the
  // opponent no proven win.
  bool held_before = false;
};

/// Judges move `index` of the game from the engine's advice in the position before it, asking the prover
/// about the wins before and after the move.
MoveReview JudgeMove(const std::vector<ProtocolSquare>& moves, size_t index, const Advice& engine, Prover& prover);

/// The same on a prover of its own, with the default budgets.
MoveReview JudgeMove(const std::vector<ProtocolSquare>& moves, size_t index, const Advice& engine);

}  // namespace quintet
