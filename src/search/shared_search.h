#pragma once

// The state a decision's threads share: the table, the floor of the best score, the time-up note.

#include <atomic>
#include <cstdint>

#include "search/transposition_table.h"

namespace quintet {

/// What the threads of one decision share, whichever search they run: the table, the lowest root score
/// that can still enter the best list, and whether the search ran out of time.
class SharedSearch {
 public:
  /// A root scoring this or less is out of the best list before anything is proven (best starts at -130).
  static constexpr int32_t kFirstFloor = -131;

  explicit SharedSearch(TranspositionTable& table) : table_(table) {}

  /// The table; a search asks Allocated() first, since its memory may not have been had.
  TranspositionTable& Table() { return table_; }
  /// A root whose value is at most the floor cannot be among the best; it only ever rises.
  int32_t Floor() const { return floor_.load(std::memory_order_relaxed); }
  /// Notes the exact score of a completed root search: no root below it can be among the best.
  void ProveRootScore(int32_t score) {
    const int32_t floor = score - 1;
    int32_t seen = floor_.load(std::memory_order_relaxed);
    while (seen < floor && !floor_.compare_exchange_weak(seen, floor, std::memory_order_relaxed)) {
    }
  }
  /// True once any worker has found the turn's time spent; nothing is stored in the table after that.
  bool TimeRanOut() const { return time_ran_out_.load(std::memory_order_relaxed); }
  /// Notes that a worker found the turn's time spent.
  void NoteTimeRanOut() { time_ran_out_.store(true, std::memory_order_relaxed); }

 private:
  TranspositionTable& table_;
  std::atomic<int32_t> floor_{kFirstFloor};
  std::atomic<bool> time_ran_out_{false};
};

}  // namespace quintet
