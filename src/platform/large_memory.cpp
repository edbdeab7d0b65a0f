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

}  // namespace

void LargeMemoryFree::operator()(void* memory) const {
#ifdef _WIN32
  _aligned_free(memory);
#else
  std::free(memory);
#endif
}

LargeMemory AllocateLargeMemory(size_t bytes) {
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
#ifdef _WIN32
  // The Windows C runtime has no aligned_alloc; its aligned blocks need their own free.
  void* memory = _aligned_malloc(rounded, kHugePage);
#else
  void* memory = std::aligned_alloc(kHugePage, rounded);
#endif
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: without huge pages the memory works the same, a little slower.
  if (memory != nullptr) madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  return LargeMemory(memory);
}

}  // namespace quintet
