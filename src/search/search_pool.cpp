#include "search/search_pool.h"

#include <algorithm>

namespace quintet {

SearchPool::SearchPool(WorkerLauncher& launcher, int32_t threads)
    : launcher_(launcher), threads_(std::max(threads, 1)) {}

void SearchPool::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  for (int32_t i = 1; i < threads_; ++i) launcher_.Start([] {});
  launcher_.JoinAll();
}

void SearchPool::Run(RootQueue& roots, const SearchContext& context) {
  // No more helpers than roots beyond the caller's first: a helper with nothing to take would only be waited for.
  const auto roots_count = static_cast<int64_t>(roots.Count());
  const auto helpers = static_cast<int32_t>(std::min<int64_t>(threads_ - 1, std::max<int64_t>(roots_count - 1, 0)));
  for (int32_t i = 0; i < helpers; ++i) {
    // A helper that could not be started (identifier 0) leaves its roots to the others and the caller.
    launcher_.Start([&roots, &context] { SearchRoots(context, roots); });
  }
  SearchRoots(context, roots);
  // On a ThreadLauncher this waits on each helper's condition variable; JoinAll also makes every score
  // the helpers wrote visible here.
  if (helpers > 0) launcher_.JoinAll();
}

}  // namespace quintet
