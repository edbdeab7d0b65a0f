#pragma once

// The settings a decision reads (turn time, depth limit, time-up flag) and the diagnostic counters.

#include <atomic>
#include <cstdint>

#include "board/time_control.h"

namespace quintet {

/// The turn's time (its TimeControl) and how deep a decision looks, shared by the command loop and the workers.
struct Settings : TimeControl {
  Settings() = default;
  /// One decision's own settings: that time control and depth limit, its own TimeUpFlag.
  Settings(const TimeControl& time, int32_t depth_limit) : TimeControl(time), DepthLimit(depth_limit) {}

  int32_t DepthLimit = 0;  // plies a line of play may run ahead of the board
  // Set by any worker that ran out of time; never cleared. Workers share it.
  std::atomic<int32_t> TimeUpFlag{0};
};

/// Diagnostic counters, incremented by the workers at once; their values only reach the log.
struct Counters {
  // Separate cache lines keep workers on different cores from slowing each other down.
  alignas(64) std::atomic<int32_t> MinMaxCount{0};
  alignas(64) std::atomic<int32_t> MostInARowCount{0};
  alignas(64) std::atomic<int32_t> DbgGen3Count{0};
  alignas(64) std::atomic<int32_t> DbgGen3_2Count{0};
};

/// Adds one to a diagnostic counter; the count orders nothing else.
inline void Bump(std::atomic<int32_t>& counter) { counter.fetch_add(1, std::memory_order_relaxed); }

/// One worker's own counts, kept apart from the shared counters while it works so that its nodes
/// write no cache line the other workers use; added to the shared counters once when it ends.
struct WorkerCounts {
  int64_t MinMaxCount = 0;
  int64_t MostInARowCount = 0;
  int64_t DbgGen3Count = 0;
  int64_t DbgGen3_2Count = 0;

  /// Adds every count to its shared counter (which wraps as a 32-bit count does).
  void AddTo(Counters& counters) const {
    counters.MinMaxCount.fetch_add(static_cast<int32_t>(MinMaxCount), std::memory_order_relaxed);
    counters.MostInARowCount.fetch_add(static_cast<int32_t>(MostInARowCount), std::memory_order_relaxed);
    counters.DbgGen3Count.fetch_add(static_cast<int32_t>(DbgGen3Count), std::memory_order_relaxed);
    counters.DbgGen3_2Count.fetch_add(static_cast<int32_t>(DbgGen3_2Count), std::memory_order_relaxed);
  }
};

}  // namespace quintet
