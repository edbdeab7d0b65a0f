#pragma once

// What every node of a search reads and shares, and the root task it scores.

#include <cstdint>

#include "board/log.h"
#include "board/settings.h"
#include "platform/clock.h"
#include "search/candidates.h"

namespace quintet {

class SearchPosition;
class SharedSearch;

/// One root move of a decision: the driver writes x and y, the search writes score and bound.
struct SearchTask {
  int32_t x = 0;
  int32_t y = 0;
  int32_t score = 0;
  int32_t bound = 0;  // 1 when score is only an upper bound: the root was proven out of the best list
  // The line the search expects from this root on: the root move, then the best replies as far as it
  // followed them (a table's answer or the time's end cuts it short).
  CandidateList line = {};
};

/// What every node of a search reads and shares, whichever search it is.
struct SearchContext {
  Settings& settings;
  Counters& counters;
  const Log& log;
  Clock& clock;
  SharedSearch* shared = nullptr;  // the decision's shared table and floor; a time-up is noted there
  // The board the workers search from, measured once for the decision: each worker copies it instead of
  // measuring the board again. Null when each worker is to measure its board itself.
  const SearchPosition* root_position = nullptr;
  // 1: each node rescans its whole board (the node-exact search only), as SearchSettings says.
  int32_t RescanEveryNode = 0;
};

}  // namespace quintet
