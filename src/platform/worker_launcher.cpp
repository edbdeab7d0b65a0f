/*
 * Hands each worker to a parked thread kept from earlier rounds, starts a new thread for it, or
 * runs it inline. A round fills threads_ from slot 0; JoinAll waits until every slot used is idle,
 * then begins the next round from slot 0 again. Each kept thread moves idle, running, idle, and at
 * the end quit, with its phase changed under its mutex.
 */
#include "platform/worker_launcher.h"

#include <functional>
#include <system_error>
#include <utility>

namespace quintet {

int32_t HardwareThreadCount() {
  const unsigned count = std::thread::hardware_concurrency();  // 0 when unknown
  return count == 0 ? 1 : static_cast<int32_t>(count);
}

std::thread ThreadLauncher::StartSystemThread(std::function<void()> body) { return std::thread(std::move(body)); }

ThreadLauncher::ThreadLauncher(ThreadLife life, ThreadStart start) : life_(life), start_(std::move(start)) {}

// Joining first lets each worker finish its entry, so EndThreads only has idle threads to tell to
// quit.
ThreadLauncher::~ThreadLauncher() {
  JoinAll();
  EndThreads();
}

void ThreadLauncher::EndThreads() {
  for (auto& kept : threads_) {
    {
      const std::lock_guard lock(kept->mutex);
      kept->phase = KeptThread::kQuit;
    }
    kept->phase_changed.notify_all();
    kept->thread.join();
  }
  threads_.clear();
}

void ThreadLauncher::Serve(KeptThread& kept) {
  for (;;) {
    {
      std::unique_lock lock(kept.mutex);
      kept.phase_changed.wait(lock, [&kept] { return kept.phase != KeptThread::kIdle; });
      if (kept.phase == KeptThread::kQuit) return;
    }
    // Run without the lock, so IsRunning and JoinAll are not held up; clearing entry destroys what
    // it captured before the thread parks again.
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
  // Threads exist for slots below threads_.size(); when this round has used them all, one more is
  // made.
  if (started_ == threads_.size()) {
    // Room first: once the thread runs, nothing may throw before the launcher holds it.
    threads_.reserve(threads_.size() + 1);
    auto kept = std::make_unique<KeptThread>();
    KeptThread& serving = *kept;
    try {
      kept->thread = start_([&serving] { Serve(serving); });
    } catch (const std::system_error&) {
      return 0;  // the caller treats a worker that never started as ended
    }
    threads_.push_back(std::move(kept));
  }
  // Identifiers are slot numbers plus one: the third worker of a round gets slot 2 and id 3.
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
  // An id outside this round, including 0 or one handed out before the last JoinAll, reads as
  // ended.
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
  if (life_ == ThreadLife::kOneRound) EndThreads();
}

int32_t InlineLauncher::Start(std::function<void()> entry) {
  entry();
  return ++started_;
}

bool InlineLauncher::IsRunning(int32_t) const { return false; }

void InlineLauncher::JoinAll() { started_ = 0; }

}  // namespace quintet
