#pragma once

#include <atomic>
#include <cstdint>

namespace quintet {

/// How the search driver scores the root moves.
enum class SearchMode {
  kPruned,     // shared floor, transposition table and move ordering: the same best list from fewer nodes
  kNodeExact,  // every root's exact score, candidate order, full windows, no table: the reference
};

/// Time and search settings shared by the command loop and the search.
struct Settings {
  int32_t TimeoutTurn = 0;    // milliseconds a turn may take, from INFO timeout_turn
  int32_t TurnStartTick = 0;  // tick count when the current decision began
  int32_t DepthLimit = 0;     // plies of a search line, set by the search driver
  SearchMode search_mode = SearchMode::kPruned;
  // Set by any worker whose search ran out of time; never cleared. Workers share it.
  std::atomic<int32_t> TimeUpFlag{0};
};

/// Diagnostic counters, incremented by the search workers at once; their values only reach the log.
struct Counters {
  // Separate cache lines keep workers on different cores from slowing each other down.
  alignas(64) std::atomic<int32_t> MinMaxCount{0};
  alignas(64) std::atomic<int32_t> MostInARowCount{0};
  alignas(64) std::atomic<int32_t> DbgGen3Count{0};
  alignas(64) std::atomic<int32_t> DbgGen3_2Count{0};
};

/// Adds one to a diagnostic counter; the count orders nothing else.
inline void Bump(std::atomic<int32_t>& counter) { counter.fetch_add(1, std::memory_order_relaxed); }

}  // namespace quintet
