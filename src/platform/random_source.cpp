#include "platform/random_source.h"

namespace quintet {

void SeededRandom::Seed(uint32_t seed) { engine_.seed(seed); }

int32_t SeededRandom::Uniform(int32_t max) {
  if (max < 1) return 0;
  // Rejection keeps every value equally likely; the standard distributions differ between libraries.
  const uint64_t range = static_cast<uint64_t>(max) + 1;
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
  uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int32_t>(draw % range);
}

}  // namespace quintet
