#pragma once

// The pool of search threads: started once, fed roots, and the caller searching too.

#include <cstdint>
#include <functional>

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
  /// What each thread of a decision runs on the queue: SearchRoots, or a stand-in in tests.
  using RootsSearch = std::function<void(const SearchContext& context, RootQueue& roots, SearchTask*& searching)>;

  /// threads: how many threads search a decision, the calling thread included (the cores); at least 1.
  SearchPool(WorkerLauncher& launcher, int32_t threads, RootsSearch search = SearchRoots);
  SearchPool(const SearchPool&) = delete;
  SearchPool& operator=(const SearchPool&) = delete;

  /// Starts the helpers' threads ahead of the first decision (at START), so that no decision pays for
  /// their start; only the first call does anything. Not while a decision runs.
  void Prepare();

  /// Searches every root of the queue on the helpers and the calling thread, and returns once every root
  /// has its score. A root that a helper failed on is searched again on the calling thread, so a helper's
  /// failure does not change the decision. Whether it returns or throws, no helper is still at work: on a
  /// throw the queue is closed, each helper ends its current root and is waited for, then the exception
  /// goes on to the caller.
  void Run(RootQueue& roots, const SearchContext& context);

  /// How many threads search a decision, the calling thread included.
  int32_t Threads() const { return threads_; }

 private:
  WorkerLauncher& launcher_;
  const int32_t threads_;
  const RootsSearch search_;
  bool prepared_ = false;
};

}  // namespace quintet
