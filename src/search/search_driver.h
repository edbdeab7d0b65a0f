#pragma once

// The search driver: lists the roots, scores them at the level's depth under the time control, plays the best.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "search/candidates.h"
#include "search/engine_state.h"
#include "search/search_context.h"

namespace quintet {

/// Scores one root move into its task, on a worker of its own.
using RootSearch = std::function<void(const SearchContext& context, const Board& board, SearchTask& task)>;

/// The root candidates whose score equals the best one (the highest, and at least -130), in candidate order.
CandidateList FormBestList(const std::vector<SearchTask>& tasks);

/// Scores every root candidate, plays the recommended square (x, y) when it is among the best, else one of
/// the best drawn at random, and returns the reply text. state.settings.search_mode names the search: the
/// pruned one runs on state.pool, the calling thread included, and its decision ends when its last root
/// does; the node-exact reference starts one worker per root and polls them every 10 ms. When best_list is
/// given, it receives the best list. The depth is the level state.search_settings.max_depth: up to
/// kSearchDepth one search that deep; above it the kSearchDepth search, then searches two plies deeper at a
/// time while the deep level's turn allows (ForDeepLevel in deep_time, which a game's time can shorten), the
/// deepest that finished deciding. The record's line is the played root's, from the deciding search. depth_limit
/// instead asks for one search of that many plies (tests search shallower).
std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, CandidateList* best_list = nullptr,
                           std::optional<int32_t> depth_limit = std::nullopt);

/// As the node-exact decision, with each root move scored by root_search on a worker of its own; the context
/// it receives carries the decision's shared floor and table, which PrunedSearchWorker needs.
std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, const RootSearch& root_search,
                           CandidateList* best_list = nullptr);

}  // namespace quintet
