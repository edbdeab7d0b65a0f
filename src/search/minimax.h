#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/log.h"
#include "board/settings.h"
#include "platform/clock.h"

namespace quintet {

class SearchPosition;

/// One root move handed to a worker: the driver writes x and y, the worker writes score and bound.
struct SearchTask {
  int32_t x = 0;
  int32_t y = 0;
  int32_t score = 0;
  int32_t bound = 0;  // 1 when score is only an upper bound: the root was proven out of the best list
};

class SharedSearch;

/// What every node of a search reads and shares.
struct SearchContext {
  Settings& settings;
  Counters& counters;
  const Log& log;
  Clock& clock;
  SharedSearch* shared = nullptr;  // the pruned search's shared table and floor; a time-up is noted there
  // The board the workers search from, measured once for the decision: each worker copies it instead of
  // measuring the board again. Null when each worker is to measure its board itself.
  const SearchPosition* root_position = nullptr;
};

/// True once the turn's time is spent: the ticks since TurnStartTick exceed TimeoutTurn minus 300.
bool TimeIsUp(const Settings& settings, Clock& clock);

/// 1 when a run of at least five stones of the colour passes through (x, y), else 0.
int32_t MakesFive(int32_t colour, const Board& board, int32_t x, int32_t y);

/// Scores, from BLACK's side, the position after the colour plays (x, y) on the board: a depth-limited
/// alpha-beta search, fail-hard, that stops looking deeper once the turn's time is spent.
int32_t Minimax(const SearchContext& context, int32_t x, int32_t y, int32_t colour, const Board& board, int32_t depth,
                int32_t alpha, int32_t beta);

/// Entry of a worker thread: scores the task's root move for BLACK on the board.
void SearchWorker(const SearchContext& context, const Board& board, SearchTask& task);

}  // namespace quintet
