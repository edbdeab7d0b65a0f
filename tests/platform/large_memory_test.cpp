#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace quintet {
namespace {

struct MemoryCase {
  const char* name;
  size_t bytes;
  uintptr_t alignment;  // what the table's buckets, or the huge pages, need
};

TEST(AllocateLargeMemory, GivesAWholeBlockAlignedToACacheLineOrBelowAHugePageToAHugePage) {
  // clang-format off
  const std::vector<MemoryCase> cases = {
      {"one bucket", 64, 64},
      {"a fuzzer's table", 4096, 64},
      {"a test's table", size_t{1} << 20, 64},
      {"a huge page", size_t{2} << 20, uintptr_t{2} << 20},
      {"more than one huge page", (size_t{3} << 20) + 1, uintptr_t{2} << 20},
  };
  // clang-format on
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const LargeMemory memory = AllocateLargeMemory(c.bytes);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory.get()) % c.alignment, 0u);
    std::memset(memory.get(), 0x5A, c.bytes);  // all of it is there (the sanitizers watch the ends)
  }
}

}  // namespace
}  // namespace quintet
