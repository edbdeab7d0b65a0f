#include "platform/random_source.h"

namespace quintet {

void SeededRandom::Seed(uint32_t seed) { engine_.seed(seed); }

int32_t SeededRandom::Uniform(int32_t max) {
  // Every draw moves the sequence on, also a draw over a single value.
  if (max < 1) {
    engine_();
    return 0;
  }
  // Rejection keeps every value equally likely; the standard distributions differ between libraries.
  const uint64_t range = static_cast<uint64_t>(max) + 1;
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
  uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int32_t>(draw % range);
}

size_t DrawIndex(RandomSource& random, size_t count) {
  const int32_t r = random.Uniform(static_cast<int32_t>(count) - 1);
  // A source that breaks its range must not make the caller read past its list.
  if (r < 0 || static_cast<size_t>(r) >= count) return 0;
  return static_cast<size_t>(r);
}

}  // namespace quintet
