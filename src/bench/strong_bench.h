#pragma once

// Strong's bench: the suite searched by Strong at a fixed depth, one thread, a fresh table per position.

#include <cstdint>
#include <ostream>
#include <vector>

#include "bench/bench_runner.h"
#include "platform/clock.h"

namespace quintet {

/// The depth at which `quintet-bench --strong` searches every position: its node total is Strong's signature.
inline constexpr int32_t kStrongBenchDepth = 6;

/// What Strong's bench totals.
struct StrongBenchTotals {
  int64_t nodes = 0;  // Strong's signature
  int64_t milliseconds = 0;
  int64_t nodes_per_second = 0;
};

/// Searches each position with Strong's search alone (no solver, no clock) to the depth on one thread with a
/// fresh table, and prints each position's move, nodes and time, then the totals.
StrongBenchTotals RunStrongBench(const std::vector<BenchPosition>& positions, Clock& clock, std::ostream& out,
                                 int32_t depth = kStrongBenchDepth);

}  // namespace quintet
