/*
 * Tracks a game's time: each ended turn adds to the time used and comes off the time left last
 * sent.
 */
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
  // A match limit of zero or less means no limit, and wins over any time left sent.
  if (timeout_match_ && *timeout_match_ <= 0) return std::nullopt;
  if (time_left_) return *time_left_;
  if (timeout_match_) return *timeout_match_ - used_;
  return std::nullopt;
}

}  // namespace quintet
