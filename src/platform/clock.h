#pragma once

// The clock the engine reads: a millisecond tick count and sleep, injectable for tests.

#include <cstdint>

namespace quintet {

/// Millisecond time source and sleep; injected so tests can stop or script time.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Milliseconds since some fixed point, as a 32-bit count that wraps.
  virtual uint32_t TickCount() = 0;
  /// Pauses the calling thread for the given number of milliseconds.
  virtual void Sleep(int32_t milliseconds) = 0;
  /// Microseconds since some fixed point, to time spans shorter than a tick (the bench); by default the tick
  /// count's, in microseconds.
  virtual int64_t Microseconds() { return int64_t{TickCount()} * 1000; }
};

/// The real clock: a monotonic millisecond count and a real sleep.
class SystemClock final : public Clock {
 public:
  uint32_t TickCount() override;
  void Sleep(int32_t milliseconds) override;
  int64_t Microseconds() override;
};

}  // namespace quintet
