#pragma once

// Strong: the engine's own evaluation and search, chosen instead of the levels' move decision.

#include <string>

#include "decision/decision_record.h"
#include "search/engine_state.h"

namespace quintet {

/// Chooses Strong's move on state.board within the turn's time, plays it (BLACK, the engine's colour) and
/// returns its reply text; record receives the decision.
std::string ThinkStrong(EngineState& state, DecisionRecord& record);

}  // namespace quintet
