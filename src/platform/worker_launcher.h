#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quintet {

/// Starts search workers and tells whether they still run.
class WorkerLauncher {
 public:
  virtual ~WorkerLauncher() = default;
  /// Starts the entry; returns an identifier above 0, or 0 when it could not be started.
  virtual int32_t Start(std::function<void()> entry) = 0;
  /// True while the worker runs; false once it has ended, and for the identifier 0.
  /// A false answer makes everything the worker wrote visible to the caller.
  virtual bool IsRunning(int32_t id) const = 0;
  /// Waits for every started worker and forgets them.
  virtual void JoinAll() = 0;
};

/// One operating-system thread per worker.
class ThreadLauncher final : public WorkerLauncher {
 public:
  ThreadLauncher() = default;
  ThreadLauncher(const ThreadLauncher&) = delete;
  ThreadLauncher& operator=(const ThreadLauncher&) = delete;
  ~ThreadLauncher() override;

  int32_t Start(std::function<void()> entry) override;
  bool IsRunning(int32_t id) const override;
  void JoinAll() override;

 private:
  struct Worker {
    std::atomic<bool> running{true};
    std::thread thread;
  };
  std::vector<std::unique_ptr<Worker>> workers_;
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
