#include "board/time_control.h"

#include <algorithm>

namespace quintet {

void TimeControl::NewGame() {
  time_left_.reset();
  used_ = 0;
}

void TimeControl::EndTurn(uint32_t tick) {
  const int64_t turn = std::max<int32_t>(Elapsed(tick), 0);
  used_ += turn;
  if (time_left_) *time_left_ -= turn;
}

std::optional<int64_t> TimeControl::GameTimeLeft() const {
  if (timeout_match_ && *timeout_match_ <= 0) return std::nullopt;
  if (time_left_) return *time_left_;
  if (timeout_match_) return *timeout_match_ - used_;
  return std::nullopt;
}

int32_t TimeControl::DeepTimeout() const {
  const std::optional<int64_t> left = GameTimeLeft();
  if (!left) return TimeoutTurn;
  const int64_t share = std::max<int64_t>(*left, 0) / kMovesToPlan;
  return static_cast<int32_t>(std::min<int64_t>(TimeoutTurn, share));
}

TimeControl TimeControl::ForDeepLevel() const {
  TimeControl deep = *this;
  deep.TimeoutTurn = DeepTimeout();
  return deep;
}

bool TimeControl::MayBeginDeeper(uint32_t now, int64_t last_milliseconds) const {
  const int64_t spent_at = static_cast<int64_t>(DeepTimeout()) - kTurnMarginMilliseconds;
  return static_cast<int64_t>(Elapsed(now)) + last_milliseconds * kDeeperGrowth < spent_at;
}

uint32_t TimeControl::SolverDeadline() const {
  const int64_t share =
      std::max<int64_t>(static_cast<int64_t>(DeepTimeout()) - kTurnMarginMilliseconds, 0) / kSolverShare;
  return static_cast<uint32_t>(TurnStartTick) + static_cast<uint32_t>(share);
}

}  // namespace quintet
