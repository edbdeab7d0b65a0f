#pragma once

// The deep searches' time (the deep levels and Strong): their share of the game's time, when a deeper search
// may begin, and when the solver must stop.

#include <cstdint>

#include "board/time_control.h"

namespace quintet {

/// The deep searches plan the game's time left for this many more moves: one move takes at most this share.
inline constexpr int32_t kMovesToPlan = 20;
/// How many times the last search's time a search two plies deeper is expected to take, at most: a deeper
/// search begins only when that much time is left.
inline constexpr int64_t kDeeperGrowth = 3;
/// The threat-space solver runs before the deep searches and may use at most this fraction of their turn
/// (less the margin): one part in kSolverShare, the rest left to the searches.
inline constexpr int32_t kSolverShare = 8;

/// The deep searches' time for the turn, in place of TimeoutTurn: the turn's time, or the game's time left
/// divided by kMovesToPlan when that is less (0 when no time is left).
int32_t DeepTimeout(const TimeControl& time);
/// The time control with the deep searches' time for the turn as its TimeoutTurn.
TimeControl ForDeepLevel(const TimeControl& time);
/// Whether a deep search may begin a search two plies deeper at the tick now, the last search having taken
/// last_milliseconds: only when now + kDeeperGrowth times that is still short of the point where the deep
/// turn is spent.
bool MayBeginDeeper(const TimeControl& time, uint32_t now, int64_t last_milliseconds);
/// The tick at which the solver must stop: TurnStartTick plus the deep turn less the margin, divided by
/// kSolverShare (TurnStartTick itself when that is not positive: no time for it).
uint32_t SolverDeadline(const TimeControl& time);
/// Whether the solver may still work at the tick now: now is short of SolverDeadline (the ticks wrap).
inline bool SolverMayRun(const TimeControl& time, uint32_t now) {
  return static_cast<int32_t>(now - SolverDeadline(time)) < 0;
}

}  // namespace quintet
