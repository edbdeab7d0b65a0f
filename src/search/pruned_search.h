#pragma once

#include <atomic>
#include <cstdint>

#include "board/board.h"
#include "search/minimax.h"
#include "search/transposition_table.h"

namespace quintet {

/// What the workers of one pruned search share: the table, the lowest root score that can still enter
/// the best list, and whether the search ran out of time.
class SharedSearch {
 public:
  /// A root scoring this or less is out of the best list before anything is proven (best starts at -130).
  static constexpr int32_t kFirstFloor = -131;

  explicit SharedSearch(TranspositionTable& table) : table_(table) {}

  TranspositionTable& Table() { return table_; }
  /// A root whose value is at most the floor cannot be among the best; it only ever rises.
  int32_t Floor() const { return floor_.load(std::memory_order_relaxed); }
  /// Notes the exact score of a completed root search: no root below it can be among the best.
  void ProveRootScore(int32_t score);
  /// True once any worker has found the turn's time spent; nothing is stored in the table after that.
  bool TimeRanOut() const { return time_ran_out_.load(std::memory_order_relaxed); }
  void NoteTimeRanOut() { time_ran_out_.store(true, std::memory_order_relaxed); }

 private:
  TranspositionTable& table_;
  std::atomic<int32_t> floor_{kFirstFloor};
  std::atomic<bool> time_ran_out_{false};
};

/// Entry of a worker of the pruned search: scores the task's root move for BLACK, exactly when the score can
/// be among the best, else with a value at or below the shared floor, which keeps it out of the best list.
/// Needs context.shared.
void PrunedSearchWorker(const SearchContext& context, const Board& board, SearchTask& task);

}  // namespace quintet
