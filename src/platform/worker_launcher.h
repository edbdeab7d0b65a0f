#pragma once

// Worker threads: a launcher that starts them (or runs them inline), injectable for tests.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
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

/// Waits for every worker of a launcher when it goes out of scope, however the scope is left: a worker must
/// not outlive the frame whose data it uses.
class WorkersJoined {
 public:
  explicit WorkersJoined(WorkerLauncher& launcher) : launcher_(&launcher) {}
  WorkersJoined(const WorkersJoined&) = delete;
  WorkersJoined& operator=(const WorkersJoined&) = delete;
  ~WorkersJoined() { JoinNow(); }
  /// Waits for them now rather than at the end of the scope; only once.
  void JoinNow() {
    if (launcher_ == nullptr) return;
    WorkerLauncher* launcher = std::exchange(launcher_, nullptr);
    launcher->JoinAll();
  }

 private:
  WorkerLauncher* launcher_;
};

/// One operating-system thread per worker. By default threads are kept after their worker ends and take on
/// the workers of later rounds: starting and ending a thread costs far more than a quick worker's whole run.
/// A launcher for one round at a time ends its threads at each JoinAll instead, for workers that come
/// seldom and many at once (the node-exact search's one per root), whose threads should not stay parked.
class ThreadLauncher final : public WorkerLauncher {
 public:
  /// Whether a thread outlives the round of its worker.
  enum class ThreadLife { kKept, kOneRound };
  /// Starts an operating-system thread running the body, as std::thread does (and throws std::system_error
  /// as it does when the system has no thread to give).
  using ThreadStart = std::function<std::thread(std::function<void()> body)>;
  /// The system's own thread start.
  static std::thread StartSystemThread(std::function<void()> body);

  /// start: how threads are started (tests hand in one that fails).
  explicit ThreadLauncher(ThreadLife life = ThreadLife::kKept, ThreadStart start = StartSystemThread);
  ThreadLauncher(const ThreadLauncher&) = delete;
  ThreadLauncher& operator=(const ThreadLauncher&) = delete;
  /// Waits for every started worker, then ends the kept threads.
  ~ThreadLauncher() override;

  /// Hands the entry to a kept thread that has no worker of this round, or to a new thread; 0 when a new
  /// thread was needed and the system would not start one.
  int32_t Start(std::function<void()> entry) override;
  bool IsRunning(int32_t id) const override;
  /// Waits for every started worker; a launcher for one round then also ends its threads.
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
  /// Tells every kept thread to end, and waits until they have.
  void EndThreads();

  const ThreadLife life_;
  const ThreadStart start_;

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
