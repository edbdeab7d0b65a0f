/*
 * Derives the deep searches' turn time from the game clock. MayBeginDeeper and SolverDeadline both
 * start from DeepTimeout less the margin, so less game time shrinks both the room for a deeper
 * search and the solver's share.
 */
#include "search/deep_time.h"

#include <algorithm>
#include <optional>

namespace quintet {

int32_t DeepTimeout(const TimeControl& time) {
  const std::optional<int64_t> left = time.GameTimeLeft();
  if (!left) return time.TimeoutTurn;
  // A negative time left counts as 0. For example, 90000 ms left gives a share of 4500, which is
  // used when TimeoutTurn is larger.
  const int64_t share = std::max<int64_t>(*left, 0) / kMovesToPlan;
  return static_cast<int32_t>(std::min<int64_t>(time.TimeoutTurn, share));
}

TimeControl ForDeepLevel(const TimeControl& time) {
  TimeControl deep = time;
  deep.TimeoutTurn = DeepTimeout(time);
  return deep;
}

bool MayBeginDeeper(const TimeControl& time, uint32_t now, int64_t last_milliseconds) {
  const int64_t spent_at = static_cast<int64_t>(DeepTimeout(time)) - kTurnMarginMilliseconds;
  return static_cast<int64_t>(time.Elapsed(now)) + last_milliseconds * kDeeperGrowth < spent_at;
}

uint32_t SolverDeadline(const TimeControl& time) {
  const int64_t share =
      std::max<int64_t>(static_cast<int64_t>(DeepTimeout(time)) - kTurnMarginMilliseconds, 0) / kSolverShare;
  return static_cast<uint32_t>(time.TurnStartTick) + static_cast<uint32_t>(share);
}

}  // namespace quintet
