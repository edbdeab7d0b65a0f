#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "board/engine_state.h"
#include "search/minimax.h"

namespace quintet {

/// Scores one root move into its task, on a worker of its own.
using RootSearch = std::function<void(const SearchContext& context, const Board& board, SearchTask& task)>;

/// Scores every root candidate on a worker of its own, plays the recommended square (x, y) when it is
/// among the best, else one of the best drawn at random, and returns the reply text.
std::string SearchBestMove(EngineState& state, int32_t x, int32_t y);

/// As above, with each root move scored by root_search instead of SearchWorker.
std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, const RootSearch& root_search);

}  // namespace quintet
