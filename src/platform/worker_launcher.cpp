#include "platform/worker_launcher.h"

#include <system_error>

namespace quintet {

ThreadLauncher::~ThreadLauncher() { JoinAll(); }

int32_t ThreadLauncher::Start(std::function<void()> entry) {
  auto worker = std::make_unique<Worker>();
  Worker* raw = worker.get();
  try {
    worker->thread = std::thread([raw, entry = std::move(entry)] {
      entry();
      raw->running.store(false, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    return 0;  // the caller treats a worker that never started as ended
  }
  workers_.push_back(std::move(worker));
  return static_cast<int32_t>(workers_.size());
}

bool ThreadLauncher::IsRunning(int32_t id) const {
  if (id < 1 || id > static_cast<int32_t>(workers_.size())) return false;
  return workers_[static_cast<size_t>(id - 1)]->running.load(std::memory_order_acquire);
}

void ThreadLauncher::JoinAll() {
  for (auto& worker : workers_) {
    if (worker->thread.joinable()) worker->thread.join();
  }
  workers_.clear();
}

int32_t InlineLauncher::Start(std::function<void()> entry) {
  entry();
  return ++started_;
}

bool InlineLauncher::IsRunning(int32_t) const { return false; }

void InlineLauncher::JoinAll() { started_ = 0; }

}  // namespace quintet
