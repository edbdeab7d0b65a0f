#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/engine_state.h"
#include "search/candidates.h"
#include "search/minimax.h"

namespace quintet {

/// Scores one root move into its task, on a worker of its own.
using RootSearch = std::function<void(const SearchContext& context, const Board& board, SearchTask& task)>;

/// The root candidates whose score equals the best one (the highest, and at least -130), in candidate order.
CandidateList FormBestList(const std::vector<SearchTask>& tasks);

/// Scores every root candidate on a worker of its own, plays the recommended square (x, y) when it is
/// among the best, else one of the best drawn at random, and returns the reply text. The roots are scored
/// by the search that state.settings.search_mode names. When best_list is given, it receives the best list.
std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, CandidateList* best_list = nullptr);

/// As above, with each root move scored by root_search; the context it receives carries the search's
/// shared floor and table, which PrunedSearchWorker needs (with search_mode kPruned, so that the table is there).
std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, const RootSearch& root_search,
                           CandidateList* best_list = nullptr);

}  // namespace quintet
