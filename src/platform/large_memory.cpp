#include "platform/large_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quintet {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

void LargeMemoryFree::operator()(void* memory) const { std::free(memory); }

LargeMemory AllocateLargeMemory(size_t bytes) {
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* memory = std::aligned_alloc(kHugePage, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: without huge pages the memory works the same, a little slower.
  if (memory != nullptr) madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  return LargeMemory(memory);
}

}  // namespace quintet
