#pragma once

// Large blocks of memory for the search's table: aligned, backed by huge pages where the system offers them.

#include <cstddef>
#include <memory>

namespace quintet {

/// Frees memory taken by AllocateLargeMemory.
struct LargeMemoryFree {
  void operator()(void* memory) const;
};

using LargeMemory = std::unique_ptr<void, LargeMemoryFree>;

/// Memory for a large table, aligned to 2 MiB and, where the system offers it, backed by huge pages, so
/// that random probes into it miss the address cache less and taking it costs few page faults; a block
/// smaller than 2 MiB is only aligned to a cache line. Its content is undefined; null when the memory
/// cannot be had.
LargeMemory AllocateLargeMemory(size_t bytes);

}  // namespace quintet
