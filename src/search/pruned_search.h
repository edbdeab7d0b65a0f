#pragma once

// The pruned search the engine plays with: alpha-beta with a table, ordering and killers.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/board.h"
#include "search/search_context.h"
#include "search/shared_search.h"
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

  /// The next root nobody has taken, or null when all are taken or the queue is closed.
  SearchTask* Take();
  /// Hands out no more roots: a decision that fails on one thread stops the others at their current root.
  void Close() { next_.store(order_.size(), std::memory_order_relaxed); }

 private:
  SearchTask* tasks_ = nullptr;
  std::vector<size_t> order_;  // task indexes, in the order they are taken
  std::atomic<size_t> next_{0};
};

/// Scores the task's root move for BLACK with the pruned search: exactly when the score can be among the
/// best, else with a value at or below the shared floor, which keeps it out of the best list. Needs
/// context.shared.
void PrunedSearchWorker(const SearchContext& context, const Board& board, SearchTask& task);

/// What each thread of a pruned decision runs: scores, as PrunedSearchWorker does, every root it takes from
/// the queue until none is left, with one search for all of them, so that its killers and history carry
/// from root to root. Needs context.shared and context.root_position, the position the roots are played on.
/// `searching` points at the root being searched (null once none is left): if the search throws, that root
/// has no score.
void SearchRoots(const SearchContext& context, RootQueue& roots, SearchTask*& searching);

}  // namespace quintet
