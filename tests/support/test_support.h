#pragma once

// Shared by every test: fake clocks, a scripted random source, boards and games by name, test engines.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/log.h"
#include "board/protocol_square.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/worker_launcher.h"
#include "search/engine_state.h"

namespace quintet::testing {

/// A clock that stands still until told otherwise; sleeps are recorded, not slept.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(uint32_t now = 0) : now_(now) {}
  uint32_t TickCount() override { return now_.load(); }
  void Sleep(int32_t milliseconds) override;

  void Set(uint32_t now) { now_.store(now); }
  void Advance(uint32_t milliseconds) { now_.fetch_add(milliseconds); }
  /// Every sleep asked for so far, in milliseconds, in order.
  std::vector<int32_t> Sleeps() const;

 private:
  std::atomic<uint32_t> now_;
  mutable std::mutex mutex_;
  std::vector<int32_t> sleeps_;
};

/// A clock that moves on by a fixed step at every reading and every sleep, from any thread: time runs out
/// after a known number of readings, however fast or slow the threads that read it.
class SteppingClock final : public Clock {
 public:
  explicit SteppingClock(uint32_t step) : step_(step) {}
  uint32_t TickCount() override { return now_.fetch_add(step_) + step_; }
  void Sleep(int32_t milliseconds) override;

 private:
  const uint32_t step_;
  std::atomic<uint32_t> now_{0};
};

/// A generator that returns scripted values and records every draw's range and every seed.
class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::initializer_list<int32_t> values) : values_(values) {}

  void Seed(uint32_t seed) override { seeds.push_back(seed); }
  /// Returns the next scripted value (0 once the script is used up) and records max.
  int32_t Uniform(int32_t max) override;

  void Push(int32_t value) { values_.push_back(value); }

  std::vector<int32_t> draw_maxima;  // the max of every draw, in order
  std::vector<uint32_t> seeds;

 private:
  std::deque<int32_t> values_;
};

/// Collects every message handed to a Log (thread-safe).
class LogRecorder {
 public:
  /// Attaches this recorder as the log's sink.
  void AttachTo(Log& log);
  std::vector<std::string> Messages() const;
  bool Contains(std::string_view message) const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
};

/// A board after ResetBoard with stones drawn on it: each row is one y line, starting at `top`, and
/// its characters are x from `left`. 'X' BLACK (engine), 'O' WHITE (opponent), '.' EMPTY, '#' BORDER;
/// a blank leaves the cell as it is.
Board DrawBoard(std::initializer_list<std::string_view> rows, int32_t left = 1, int32_t top = 1);

/// Draws rows onto an existing board, as DrawBoard does.
void DrawOnto(Board& board, std::initializer_list<std::string_view> rows, int32_t left = 1, int32_t top = 1);

/// Squares by their board names separated by blanks, as the faces show them: "j11 k10" (any name that is
/// no square fails the test that gave it).
std::vector<ProtocolSquare> SquaresNamed(std::string_view names);

/// The moves of a game by their board names, black first: "h8 a1 i8" (a list that is no game fails the test
/// that gave it).
std::vector<ProtocolSquare> GameNamed(std::string_view names);

/// Runs each worker to its end inside Start, as InlineLauncher does, or refuses every start (identifier 0);
/// counts the starts asked for. Main thread only.
class CountingLauncher final : public WorkerLauncher {
 public:
  explicit CountingLauncher(bool refuse_every_start = false) : refuse_(refuse_every_start) {}
  int32_t Start(std::function<void()> entry) override {
    ++starts;
    if (refuse_) return 0;
    entry();
    return starts;
  }
  bool IsRunning(int32_t) const override { return false; }
  void JoinAll() override { ++joins; }

  int32_t starts = 0;
  int32_t joins = 0;

 private:
  bool refuse_;
};

/// Starts threads as the system does up to `limit` of them, then fails as std::thread fails when the system
/// has no thread to give.
ThreadLauncher::ThreadStart SystemThreadsUpTo(int32_t limit);

/// Bytes of the search table in test engines: room enough for the small searches of a test.
inline constexpr size_t kTestTableBytes = size_t{1} << 20;

/// A complete engine state for one test: fake clock, scripted generator, workers run inline.
struct TestEngine {
  FakeClock clock;
  ScriptedRandom random;
  InlineLauncher workers;
  EngineState state{clock, random, workers, kTestTableBytes};
  LogRecorder log;

  TestEngine() {
    ResetBoard(state.board);
    log.AttachTo(state.log);
  }
};

}  // namespace quintet::testing
