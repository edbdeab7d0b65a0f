#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "board/engine_state.h"
#include "threats/threat_recorder.h"

namespace quintet {

/// Searches a quiet position from a recommended square, plays the chosen square and returns its reply text.
using MoveSearch = std::function<std::string(int32_t x, int32_t y)>;

/// Sets the square's neighbours to the number of BLACK stones among its eight neighbours.
void CountOwnNeighbours(const Board& board, ThreatSquare& square);

/// Chooses the engine's move on state.board, plays it and returns the reply text: at once when either
/// colour has a four, otherwise through the search.
std::string Think(EngineState& state, const MoveSearch& search);

}  // namespace quintet
