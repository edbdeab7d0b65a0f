#include "platform/large_memory.h"

#include <cstdlib>

#if defined(_WIN32)
#include <malloc.h>
#elif defined(__linux__)
#include <sys/mman.h>
#endif

namespace quintet {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kCacheLine = 64;

}  // namespace

void LargeMemoryFree::operator()(void* memory) const {
#ifdef _WIN32
  _aligned_free(memory);
#else
  std::free(memory);
#endif
}

LargeMemory AllocateLargeMemory(size_t bytes) {
  // A block smaller than a huge page is not worth one: the rest of the page would be wasted, and clearing it
  // costs more than a small table's whole use.
  const size_t alignment = bytes < kHugePage ? kCacheLine : kHugePage;
  const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
#ifdef _WIN32
  // The Windows C runtime has no aligned_alloc; its aligned blocks need their own free.
  void* memory = _aligned_malloc(rounded, alignment);
#else
  void* memory = std::aligned_alloc(alignment, rounded);
#endif
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: without huge pages the memory works the same, a little slower.
  if (memory != nullptr && alignment == kHugePage) madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  return LargeMemory(memory);
}

}  // namespace quintet
