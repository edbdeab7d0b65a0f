/*
 * Tries each candidate move on a copy of the board, recording what the board alone decides before
 * the move and after it.
 */
#include "decision/decision_record.h"

namespace quintet {

void RecordOutcomes(const Board& before, DecisionRecord& decision) {
  if (const std::optional<Outcome> board_outcome = ImmediateOutcome(before, BLACK)) decision.outcome = board_outcome;
  Board after = before;
  for (CandidateScore& candidate : decision.candidates) {
    int32_t& cell = after.at(candidate.square.x + 1, candidate.square.y + 1);
    // An occupied square gets no board outcome, and any outcome it already holds is kept.
    if (cell != EMPTY) continue;
    cell = BLACK;
    const std::optional<Outcome> board_outcome = CountedFromBefore(ImmediateOutcome(after, WHITE), BLACK);
    if (board_outcome) candidate.outcome = board_outcome;
    cell = EMPTY;
  }
}

}  // namespace quintet
