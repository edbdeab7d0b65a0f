#pragma once

#include <cstdint>

namespace quintet {

/// How the search driver scores the root moves.
enum class SearchMode {
  kPruned,     // shared floor, transposition table and move ordering: the same best list from fewer nodes
  kNodeExact,  // every root's exact score, candidate order, full windows, no table: the reference
};

/// How the engine searches: chosen by its host (the bench, the tests), never by the manager's game.
struct SearchSettings {
  SearchMode search_mode = SearchMode::kPruned;
  // 1: the search rescans the whole board at every node instead of keeping its threat state up to date
  // as it goes (the node-exact search only). Both visit the same nodes; the bench compares their speed.
  int32_t RescanEveryNode = 0;
};

}  // namespace quintet
