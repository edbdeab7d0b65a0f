#pragma once

#include <cstdint>

#include "platform/worker_launcher.h"
#include "search/pruned_search.h"
#include "search/search_context.h"

namespace quintet {

/// The threads of the pruned search: the calling thread and up to threads - 1 helpers, which take the
/// roots of a decision from its queue. The helpers are workers of the launcher; a ThreadLauncher starts
/// each thread once and keeps it parked on a condition variable between decisions, so the number of
/// threads follows the cores, not the roots, and a decision starts no thread. A decision wakes the helpers
/// and waits on their condition variables until the last one is done: nobody polls or sleeps. With
/// threads 1, or a launcher that starts nothing, the calling thread searches every root itself.
class SearchPool {
 public:
  /// threads: how many threads search a decision, the calling thread included (the cores); at least 1.
  SearchPool(WorkerLauncher& launcher, int32_t threads);
  SearchPool(const SearchPool&) = delete;
  SearchPool& operator=(const SearchPool&) = delete;

  /// Starts the helpers' threads ahead of the first decision (at START), so that no decision pays for
  /// their start; only the first call does anything. Not while a decision runs.
  void Prepare();

  /// Searches every root of the queue with SearchRoots on the helpers and the calling thread, and returns
  /// once every root has its score. The context and the queue stay in place until then.
  void Run(RootQueue& roots, const SearchContext& context);

  /// How many threads search a decision, the calling thread included.
  int32_t Threads() const { return threads_; }

 private:
  WorkerLauncher& launcher_;
  const int32_t threads_;
  bool prepared_ = false;
};

}  // namespace quintet
