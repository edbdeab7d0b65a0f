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

/// The roots of one pruned search as a queue that a core's worth of workers take from. The driver starts
/// a thread for every root at once; if every root were searched on its own thread at the same time, each
/// would be deep in its tree before any score was proven, and the floor would cut almost nothing; and
/// handing a core from one thread to the next costs about as much as a small root's whole search. So the
/// first workers to arrive, one per core, take root after root until none is left, and every other worker
/// ends at once: its root is searched by a worker that is still running, and the driver waits for that.
class RootQueue {
 public:
  explicit RootQueue(int32_t places) : free_places_(places > 1 ? places : 1) {}

  /// Shares the roots (the driver's tasks, which stay in place until every worker has ended), to be
  /// taken best first by their value after the move on the root position: the higher the first scores
  /// proven, the more the floor cuts. Without it, each worker searches just its own task.
  void Share(SearchTask* tasks, size_t count, const SearchPosition& root);
  bool Shared() const { return tasks_ != nullptr; }

  /// Takes one of the places of the searching workers, if one is free.
  bool TryEnter();
  /// The next root nobody has taken, or null when all are taken.
  SearchTask* Take();

 private:
  SearchTask* tasks_ = nullptr;
  std::vector<size_t> order_;  // task indexes, in the order they are taken
  std::atomic<size_t> next_{0};
  std::atomic<int32_t> free_places_;
};

/// What the workers of one pruned search share: the table, the lowest root score that can still enter
/// the best list, whether the search ran out of time, and the queue of roots.
class SharedSearch {
 public:
  /// A root scoring this or less is out of the best list before anything is proven (best starts at -130).
  static constexpr int32_t kFirstFloor = -131;

  /// searching_workers: how many workers may search at once (the cores to use); at least one.
  explicit SharedSearch(TranspositionTable& table, int32_t searching_workers = 1)
      : table_(table), roots_(searching_workers) {}

  TranspositionTable& Table() { return table_; }
  RootQueue& Roots() { return roots_; }
  /// A root whose value is at most the floor cannot be among the best; it only ever rises.
  int32_t Floor() const { return floor_.load(std::memory_order_relaxed); }
  /// Notes the exact score of a completed root search: no root below it can be among the best.
  void ProveRootScore(int32_t score);
  /// True once any worker has found the turn's time spent; nothing is stored in the table after that.
  bool TimeRanOut() const { return time_ran_out_.load(std::memory_order_relaxed); }
  void NoteTimeRanOut() { time_ran_out_.store(true, std::memory_order_relaxed); }

 private:
  TranspositionTable& table_;
  RootQueue roots_;
  std::atomic<int32_t> floor_{kFirstFloor};
  std::atomic<bool> time_ran_out_{false};
};

/// Entry of a worker of the pruned search: scores the task's root move for BLACK, exactly when the score can
/// be among the best, else with a value at or below the shared floor, which keeps it out of the best list.
/// With shared roots (RootQueue::Share), it searches whatever roots it takes from the queue instead, its
/// own task among them or not. Needs context.shared.
void PrunedSearchWorker(const SearchContext& context, const Board& board, SearchTask& task);

}  // namespace quintet
