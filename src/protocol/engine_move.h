#pragma once

// The engine's move as its host chose it: Strong, or the level's move decision.

#include <string>

#include "decision/decision_record.h"
#include "decision/think.h"
#include "protocol/command_loop.h"
#include "search/engine_state.h"

namespace quintet {

/// Chooses, plays and returns the engine's move: Strong's when state.search_settings.strong is set and the board
/// holds a stone, else the level's move decision with search as its search (on an empty board: the centre).
/// record receives the decision either way.
std::string ThinkAsChosen(EngineState& state, const MoveSearch& search, DecisionRecord& record);

/// The command loop's move decision for a host that searches as the engine plays: ThinkAsChosen with the
/// search driver, the decision kept in state.last_decision.
MoveDecision EngineMoveDecision(EngineState& state);

}  // namespace quintet
