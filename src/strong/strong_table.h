#pragma once

// Strong's transposition table: one entry per slot, deeper and newer results kept first.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace quintet {

/// How a stored value bounds the node's.
enum class StrongBound : uint8_t { kNone, kUpper, kLower, kExact };

/// What the table knows of a position.
struct StrongEntry {
  uint32_t check = 0;  // the key's upper half
  int16_t value = 0;
  int16_t move = -1;  // Strong's square of the best move, -1 for none
  int8_t depth = 0;
  StrongBound bound = StrongBound::kNone;
  uint8_t generation = 0;
};

/// A table of a power of two of entries, sized from a byte budget; used by one search thread.
class StrongTable {
 public:
  /// At most `bytes` of entries (at least one entry).
  explicit StrongTable(size_t bytes);

  /// A new decision: older entries are replaced before this decision's.
  void NewDecision() { ++generation_; }
  /// Forgets everything.
  void Clear();
  /// The entry stored for the key, or null.
  const StrongEntry* Probe(uint64_t key) const;
  /// Stores a result, replacing the slot's entry unless that is this decision's and deeper.
  void Store(uint64_t key, int32_t value, int32_t move, int32_t depth, StrongBound bound);
  size_t bytes() const { return (mask_ + 1) * sizeof(StrongEntry); }

 private:
  struct Free {
    void operator()(StrongEntry* entries) const { std::free(entries); }
  };
  // Zeroed memory from calloc: the system hands large blocks over as untouched zero pages, so a large table
  // costs nothing until the search first writes to each page.
  std::unique_ptr<StrongEntry[], Free> entries_;
  uint64_t mask_ = 0;
  uint8_t generation_ = 0;
};

/// Bytes of table for the process's memory limit (0: none, then 64 MiB, or 32 MiB in the browser build) when
/// taken_bytes are already in use: a quarter of what is left, between 1 MiB and 256 MiB, so that the rest of the
/// process, and the levels' table if a level is chosen later, still fit under the limit.
size_t StrongTableBytes(size_t memory_limit_bytes, size_t taken_bytes);

}  // namespace quintet
