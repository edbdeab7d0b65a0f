#pragma once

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
};

/// The real clock: a monotonic millisecond count and a real sleep.
class SystemClock final : public Clock {
 public:
  uint32_t TickCount() override;
  void Sleep(int32_t milliseconds) override;
};

}  // namespace quintet
