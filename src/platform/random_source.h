#pragma once

// The random source the engine draws tie-breaks from, seeded, injectable for tests.

#include <cstddef>
#include <cstdint>
#include <random>

namespace quintet {

/// Seeded source of uniform integers; used on the main thread only.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  /// Restarts the sequence from a seed.
  virtual void Seed(uint32_t seed) = 0;
  /// Draws an integer from 0 to max, both included, each equally likely (0 when max < 1); every draw
  /// moves the sequence on.
  virtual int32_t Uniform(int32_t max) = 0;
};

/// One draw over a list of count entries (count at least 1): the index of the drawn entry, 0 to count - 1.
size_t DrawIndex(RandomSource& random, size_t count);

/// The engine's generator: a 32-bit Mersenne twister with unbiased range reduction.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(uint32_t seed = 0) : engine_(seed) {}
  void Seed(uint32_t seed) override;
  int32_t Uniform(int32_t max) override;

 private:
  std::mt19937 engine_;
};

}  // namespace quintet
