#include "search/search_pool.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace quintet {
namespace {

/// What a helper leaves behind: whether its search threw, and the root it was on then. Written by the
/// helper alone, read after the launcher's JoinAll.
struct HelperOutcome {
  bool failed = false;
  SearchTask* searching = nullptr;
};

/// Stops the decision's helpers when the calling thread leaves Run, whichever way it leaves: on a throw the
/// helpers must not go on with the queue, the context and the tasks of a frame that is gone.
class HelpersStopped {
 public:
  HelpersStopped(WorkerLauncher& launcher, RootQueue& roots) : joined_(launcher), roots_(roots) {}
  HelpersStopped(const HelpersStopped&) = delete;
  HelpersStopped& operator=(const HelpersStopped&) = delete;
  ~HelpersStopped() {
    roots_.Close();  // the calling thread's part is over: on a throw the helpers stop at their current root
    joined_.JoinNow();
  }

 private:
  WorkersJoined joined_;
  RootQueue& roots_;
};

}  // namespace

SearchPool::SearchPool(WorkerLauncher& launcher, int32_t threads, RootsSearch search)
    : launcher_(launcher), threads_(std::max(threads, 1)), search_(std::move(search)) {}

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
  if (helpers == 0) {
    SearchTask* searching = nullptr;
    search_(context, roots, searching);
    return;
  }
  // Made before the guard, so that it outlives the helpers that write to it.
  const auto outcomes = std::make_unique<HelperOutcome[]>(static_cast<size_t>(helpers));
  {
    const HelpersStopped stopped(launcher_, roots);
    for (int32_t i = 0; i < helpers; ++i) {
      HelperOutcome& outcome = outcomes[static_cast<size_t>(i)];
      // A helper that could not be started (identifier 0) leaves its roots to the others and the caller. A
      // helper's failure is kept for the caller: a throw out of a worker would end the process.
      launcher_.Start([this, &roots, &context, &outcome] {
        try {
          search_(context, roots, outcome.searching);
        } catch (...) {
          outcome.failed = true;
        }
      });
    }
    SearchTask* searching = nullptr;
    search_(context, roots, searching);
  }  // on a ThreadLauncher this waits on each helper's condition variable, and makes their scores visible here

  for (int32_t i = 0; i < helpers; ++i) {
    const HelperOutcome& outcome = outcomes[static_cast<size_t>(i)];
    if (!outcome.failed) continue;
    context.log("A search helper failed; the calling thread searches its root again");
    if (outcome.searching == nullptr) continue;
    RootQueue again;
    again.Share(outcome.searching, 1, *context.root_position);
    SearchTask* searching = nullptr;
    search_(context, again, searching);
  }
}

}  // namespace quintet
