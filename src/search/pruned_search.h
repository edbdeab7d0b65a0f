#pragma once

#include <atomic>
#include <cstdint>

#include "board/board.h"
#include "search/minimax.h"
#include "search/transposition_table.h"

namespace quintet {

/// Lets a fixed number of root searches run at once; the others wait until one ends. The driver starts
/// a thread for every root at the same moment; if all searched together, each would be far into its tree
/// before any score was proven, and the floor would cut almost nothing. Taken a core's worth at a time,
/// the roots that end first raise the floor for all that wait, as on one thread.
class RunningLimit {
 public:
  explicit RunningLimit(int32_t places) : free_places_(places > 1 ? places : 1) {}

  /// Waits for a free place and takes it.
  void Enter();
  /// Gives the place back to a waiting search.
  void Leave();

 private:
  std::atomic<int32_t> free_places_;
};

/// What the workers of one pruned search share: the table, the lowest root score that can still enter
/// the best list, whether the search ran out of time, and how many roots may search at once.
class SharedSearch {
 public:
  /// A root scoring this or less is out of the best list before anything is proven (best starts at -130).
  static constexpr int32_t kFirstFloor = -131;

  /// running_roots: how many root searches may run at once (the cores to use); at least one.
  explicit SharedSearch(TranspositionTable& table, int32_t running_roots = 1)
      : table_(table), running_(running_roots) {}

  TranspositionTable& Table() { return table_; }
  RunningLimit& Running() { return running_; }
  /// A root whose value is at most the floor cannot be among the best; it only ever rises.
  int32_t Floor() const { return floor_.load(std::memory_order_relaxed); }
  /// Notes the exact score of a completed root search: no root below it can be among the best.
  void ProveRootScore(int32_t score);
  /// True once any worker has found the turn's time spent; nothing is stored in the table after that.
  bool TimeRanOut() const { return time_ran_out_.load(std::memory_order_relaxed); }
  void NoteTimeRanOut() { time_ran_out_.store(true, std::memory_order_relaxed); }

 private:
  TranspositionTable& table_;
  RunningLimit running_;
  std::atomic<int32_t> floor_{kFirstFloor};
  std::atomic<bool> time_ran_out_{false};
};

/// Entry of a worker of the pruned search: scores the task's root move for BLACK, exactly when the score can
/// be among the best, else with a value at or below the shared floor, which keeps it out of the best list.
/// It first waits for a place among the running roots. Needs context.shared.
void PrunedSearchWorker(const SearchContext& context, const Board& board, SearchTask& task);

}  // namespace quintet
