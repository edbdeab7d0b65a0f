#pragma once

// Search configuration: which search runs, the depth and the levels.

#include <cstdint>
#include <optional>

namespace quintet {

/// Plies of a search line in the engine's own play: the default level.
inline constexpr int32_t kSearchDepth = 7;
/// The deepest level a host may ask for: above kSearchDepth the engine searches deeper while the turn allows.
inline constexpr int32_t kMaxSearchDepth = 15;

/// How the search driver scores the root moves.
enum class SearchMode {
  kPruned,     // shared floor, transposition table and move ordering: the same best list from fewer nodes
  kNodeExact,  // every root's exact score, candidate order, full windows, no table: the reference
};

/// How the engine searches: chosen by its host (the command line, INFO max_depth, the bench, the tests).
struct SearchSettings {
  SearchMode search_mode = SearchMode::kPruned;
  // 1: the search rescans the whole board at every node instead of keeping its threat state up to date
  // as it goes (the node-exact search only). Both visit the same nodes; the bench compares their speed.
  int32_t RescanEveryNode = 0;
  // The level: an odd number of plies from 1 to kMaxSearchDepth. Up to kSearchDepth the one search is that
  // deep; above it the kSearchDepth search comes first and deeper ones follow, two plies at a time, while the
  // turn allows (see SearchBestMove).
  int32_t max_depth = kSearchDepth;
  // True: the engine plays Strong, its own evaluation and search, instead of the level. The level is kept, so
  // that leaving Strong returns to it; choosing a level leaves Strong.
  bool strong = false;
};

/// The level a host's number asks for: 1 to kMaxSearchDepth, an even number taken as the odd one below it
/// (every search line then ends on the engine's own stone); nothing for a number out of range.
constexpr std::optional<int32_t> LevelFromNumber(int64_t number) {
  if (number < 1 || number > kMaxSearchDepth) return std::nullopt;
  return static_cast<int32_t>(number % 2 == 0 ? number - 1 : number);
}

/// True for a level as the page and the review take it: an odd number from 1 to kMaxSearchDepth (the engine
/// itself, through INFO and its command line, also takes an even number, as the odd one below).
constexpr bool IsOddLevel(int64_t number) { return number >= 1 && number <= kMaxSearchDepth && number % 2 == 1; }

}  // namespace quintet
