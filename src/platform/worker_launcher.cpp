#include "platform/worker_launcher.h"

#include <functional>
#include <system_error>

namespace quintet {

int32_t HardwareThreadCount() {
  const unsigned count = std::thread::hardware_concurrency();  // 0 when unknown
  return count == 0 ? 1 : static_cast<int32_t>(count);
}

ThreadLauncher::~ThreadLauncher() {
  JoinAll();
  for (auto& kept : threads_) {
    {
      const std::lock_guard lock(kept->mutex);
      kept->phase = KeptThread::kQuit;
    }
    kept->phase_changed.notify_all();
    kept->thread.join();
  }
}

void ThreadLauncher::Serve(KeptThread& kept) {
  for (;;) {
    {
      std::unique_lock lock(kept.mutex);
      kept.phase_changed.wait(lock, [&kept] { return kept.phase != KeptThread::kIdle; });
      if (kept.phase == KeptThread::kQuit) return;
    }
    kept.entry();
    kept.entry = nullptr;
    {
      const std::lock_guard lock(kept.mutex);
      kept.phase = KeptThread::kIdle;
      // Release: whoever then reads false also sees everything the worker wrote.
      kept.running.store(false, std::memory_order_release);
    }
    kept.phase_changed.notify_all();
  }
}

int32_t ThreadLauncher::Start(std::function<void()> entry) {
  if (started_ == threads_.size()) {
    auto kept = std::make_unique<KeptThread>();
    try {
      kept->thread = std::thread(Serve, std::ref(*kept));
    } catch (const std::system_error&) {
      return 0;  // the caller treats a worker that never started as ended
    }
    threads_.push_back(std::move(kept));
  }
  KeptThread& kept = *threads_[started_++];
  {
    const std::lock_guard lock(kept.mutex);
    kept.entry = std::move(entry);
    kept.phase = KeptThread::kRunning;
    kept.running.store(true, std::memory_order_relaxed);
  }
  kept.phase_changed.notify_all();
  return static_cast<int32_t>(started_);
}

bool ThreadLauncher::IsRunning(int32_t id) const {
  if (id < 1 || static_cast<size_t>(id) > started_) return false;
  return threads_[static_cast<size_t>(id - 1)]->running.load(std::memory_order_acquire);
}

void ThreadLauncher::JoinAll() {
  for (size_t i = 0; i < started_; ++i) {
    KeptThread& kept = *threads_[i];
    std::unique_lock lock(kept.mutex);
    kept.phase_changed.wait(lock, [&kept] { return kept.phase != KeptThread::kRunning; });
  }
  started_ = 0;
}

int32_t InlineLauncher::Start(std::function<void()> entry) {
  entry();
  return ++started_;
}

bool InlineLauncher::IsRunning(int32_t) const { return false; }

void InlineLauncher::JoinAll() { started_ = 0; }

}  // namespace quintet
