#include "search/search_context.h"

namespace quintet {

bool TimeIsUp(const Settings& settings, Clock& clock) {
  const uint32_t now = clock.TickCount();
  const auto elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(settings.TurnStartTick));
  // In 64 bits, so that a TimeoutTurn near the bottom of the range cannot wrap into "never up".
  return static_cast<int64_t>(elapsed) > static_cast<int64_t>(settings.TimeoutTurn) - kTimeMargin;
}

}  // namespace quintet
