/*
 * SystemClock reads std::chrono::steady_clock for both counts, so they never go back when the wall
 * clock is set, and sleeps the calling thread.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace quintet {

uint32_t SystemClock::TickCount() {
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count();
  // Only the low 32 bits are kept, so the count wraps to 0 about every 49.7 days.
  return static_cast<uint32_t>(milliseconds);
}

int64_t SystemClock::Microseconds() {
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(since_start).count();
}

void SystemClock::Sleep(int32_t milliseconds) {
  // Zero or a negative count returns at once without sleeping.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace quintet
