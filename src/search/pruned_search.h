#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/board.h"
#include "search/search_context.h"
#include "search/transposition_table.h"
#include "threats/search_position.h"

namespace quintet {

/// The roots of one pruned decision as a queue that its threads take from, each root once. If every root
/// were searched on a thread of its own at the same time, each would be deep in its tree before any score was
/// proven, and the floor would cut almost nothing; so a core's worth of threads take root after root, best
/// first, until none is left.
class RootQueue {
 public:
  /// Shares the roots (the driver's tasks, which stay in place until every root has its score), to be
  /// taken best first by their value after the move on the root position: the higher the first scores
  /// proven, the more the floor cuts.
  void Share(SearchTask* tasks, size_t count, const SearchPosition& root);
  /// How many roots were shared.
  size_t Count() const { return order_.size(); }

  /// The next root nobody has taken, or null when all are taken.
  SearchTask* Take();

 private:
  SearchTask* tasks_ = nullptr;
  std::vector<size_t> order_;  // task indexes, in the order they are taken
  std::atomic<size_t> next_{0};
};

/// What the threads of one pruned search share: the table, the lowest root score that can still enter
/// the best list, and whether the search ran out of time.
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
  void ProveRootScore(int32_t score);
  /// True once any worker has found the turn's time spent; nothing is stored in the table after that.
  bool TimeRanOut() const { return time_ran_out_.load(std::memory_order_relaxed); }
  void NoteTimeRanOut() { time_ran_out_.store(true, std::memory_order_relaxed); }

 private:
  TranspositionTable& table_;
  std::atomic<int32_t> floor_{kFirstFloor};
  std::atomic<bool> time_ran_out_{false};
};

/// Scores the task's root move for BLACK with the pruned search: exactly when the score can be among the
/// best, else with a value at or below the shared floor, which keeps it out of the best list. Needs
/// context.shared.
void PrunedSearchWorker(const SearchContext& context, const Board& board, SearchTask& task);

/// What each thread of a pruned decision runs: scores, as PrunedSearchWorker does, every root it takes from
/// the queue until none is left, with one search for all of them, so that its killers and history carry
/// from root to root. Needs context.shared and context.root_position, the position the roots are played on.
void SearchRoots(const SearchContext& context, RootQueue& roots);

}  // namespace quintet
