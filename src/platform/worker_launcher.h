#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quintet {

/// The number of threads the machine runs at once, at least 1.
int32_t HardwareThreadCount();

/// Starts search workers and tells whether they still run.
class WorkerLauncher {
 public:
  virtual ~WorkerLauncher() = default;
  /// Starts the entry; returns an identifier above 0, or 0 when it could not be started.
  virtual int32_t Start(std::function<void()> entry) = 0;
  /// True while the worker runs; false once it has ended, and for the identifier 0.
  /// A false answer makes everything the worker wrote visible to the caller.
  virtual bool IsRunning(int32_t id) const = 0;
  /// Waits for every started worker and forgets them; everything they wrote is then visible to the caller.
  virtual void JoinAll() = 0;
};

/// One operating-system thread per worker. Threads are kept after their worker ends and take on the
/// workers of later rounds: starting and ending a thread costs far more than a quick worker's whole run.
class ThreadLauncher final : public WorkerLauncher {
 public:
  ThreadLauncher() = default;
  ThreadLauncher(const ThreadLauncher&) = delete;
  ThreadLauncher& operator=(const ThreadLauncher&) = delete;
  /// Waits for every started worker, then ends the kept threads.
  ~ThreadLauncher() override;

  /// Hands the entry to a kept thread that has no worker of this round, or to a new thread.
  int32_t Start(std::function<void()> entry) override;
  bool IsRunning(int32_t id) const override;
  void JoinAll() override;

  /// Threads kept so far, with or without a worker.
  size_t ThreadCount() const { return threads_.size(); }

 private:
  /// One kept thread. `phase` tells it what to do: a new worker, or the end. A mutex and a condition
  /// variable, not an atomic wait: the atomic wait of some C++ runtimes loses wake-ups.
  struct KeptThread {
    static constexpr uint32_t kIdle = 0;
    static constexpr uint32_t kRunning = 1;
    static constexpr uint32_t kQuit = 2;
    std::mutex mutex;
    std::condition_variable phase_changed;
    uint32_t phase = kIdle;            // under mutex
    std::atomic<bool> running{false};  // what IsRunning reads without the lock
    std::function<void()> entry;       // written before phase becomes kRunning, read by the thread after
    std::thread thread;
  };
  static void Serve(KeptThread& kept);

  std::vector<std::unique_ptr<KeptThread>> threads_;
  size_t started_ = 0;  // this round's workers run on threads_[0 .. started_)
};

/// Runs each worker to its end inside Start, on the caller's thread: one core, a stable order.
class InlineLauncher final : public WorkerLauncher {
 public:
  int32_t Start(std::function<void()> entry) override;
  bool IsRunning(int32_t id) const override;
  void JoinAll() override;

 private:
  int32_t started_ = 0;
};

}  // namespace quintet
