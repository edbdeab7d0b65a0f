#include "protocol/engine_move.h"

#include "search/search_driver.h"
#include "strong/strong_think.h"

namespace quintet {

std::string ThinkAsChosen(EngineState& state, const MoveSearch& search, DecisionRecord& record) {
  if (state.search_settings.strong) return ThinkStrong(state, record);
  return Think(state, search, &record);
}

MoveDecision EngineMoveDecision(EngineState& state) {
  return [&state, search = MoveSearch([&state](int32_t x, int32_t y) { return SearchBestMove(state, x, y); })] {
    return ThinkAsChosen(state, search, state.last_decision);
  };
}

}  // namespace quintet
