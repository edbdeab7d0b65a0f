#pragma once

// The node-exact minimax: the reference search that the bench's signature counts.

#include <cstdint>

#include "board/board.h"
#include "search/search_context.h"

namespace quintet {

/// 1 when a run of at least five stones of the colour passes through (x, y), else 0.
int32_t MakesFive(int32_t colour, const Board& board, int32_t x, int32_t y);

/// Scores, from BLACK's side, the position after the colour plays (x, y) on the board: a depth-limited
/// alpha-beta search, fail-hard, that stops looking deeper once the turn's time is spent.
int32_t Minimax(const SearchContext& context, int32_t x, int32_t y, int32_t colour, const Board& board, int32_t depth,
                int32_t alpha, int32_t beta);

/// Entry of a worker thread: scores the task's root move for BLACK on the board.
void SearchWorker(const SearchContext& context, const Board& board, SearchTask& task);

}  // namespace quintet
