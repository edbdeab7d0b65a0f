#pragma once

#include <cstdint>
#include <string>

#include "board/engine_state.h"

namespace quintet {

/// Scores every root candidate on a worker of its own, plays the recommended square (x, y) when it is
/// among the best, else one of the best drawn at random, and returns the reply text.
std::string SearchBestMove(EngineState& state, int32_t x, int32_t y);

}  // namespace quintet
