/*
 * Sets up and serves the transposition table. The constructor picks the largest power-of-two entry
 * count within the byte budget, halving it while calloc fails. Probe and Store find a slot from
 * the key's low bits through mask_, and tell positions apart by the key's upper half.
 */
#include "strong/strong_table.h"

#include <algorithm>
#include <new>

namespace quintet {
namespace {

// With no limit given: 64 MiB, 32 MiB in the browser build, whose memory is tighter.
#ifdef __EMSCRIPTEN__
constexpr size_t kDefaultTableBytes = size_t{32} << 20;
#else
constexpr size_t kDefaultTableBytes = size_t{64} << 20;
#endif

}  // namespace

StrongTable::StrongTable(size_t bytes) {
  // Starts at one entry, so even a tiny budget gets a table; a power-of-two count lets mask_
  // replace a modulo.
  size_t count = 1;
  while (count * 2 * sizeof(StrongEntry) <= bytes) count *= 2;
  // An all-zero entry is an empty one (StrongBound::kNone).
  auto* entries = static_cast<StrongEntry*>(std::calloc(count, sizeof(StrongEntry)));
  while (entries == nullptr && count > 1) {
    count /= 2;
    entries = static_cast<StrongEntry*>(std::calloc(count, sizeof(StrongEntry)));
  }
  if (entries == nullptr) throw std::bad_alloc();
  entries_.reset(entries);
  mask_ = count - 1;
}

void StrongTable::Clear() { std::fill(entries_.get(), entries_.get() + mask_ + 1, StrongEntry{}); }

const StrongEntry* StrongTable::Probe(uint64_t key) const {
  const StrongEntry& entry = entries_[key & mask_];
  // A bound of kNone marks an empty slot, so a zeroed slot is a miss whatever its check holds.
  if (entry.bound == StrongBound::kNone || entry.check != static_cast<uint32_t>(key >> 32)) return nullptr;
  return &entry;
}

void StrongTable::Store(uint64_t key, int32_t value, int32_t move, int32_t depth, StrongBound bound) {
  StrongEntry& entry = entries_[key & mask_];
  const auto check = static_cast<uint32_t>(key >> 32);
  // Only a deeper entry of another position from this decision survives; older generations and
  // same-position entries are overwritten.
  if (entry.bound != StrongBound::kNone && entry.generation == generation_ && entry.check != check &&
      entry.depth > depth) {
    return;
  }
  // A store without a move, for the same position, keeps the move already known.
  if (move < 0 && entry.check == check) move = entry.move;
  entry.check = check;
  entry.value = static_cast<int16_t>(value);
  entry.move = static_cast<int16_t>(move);
  entry.depth = static_cast<int8_t>(std::clamp(depth, -100, 100));
  entry.bound = bound;
  entry.generation = generation_;
}

size_t StrongTableBytes(size_t memory_limit_bytes, size_t taken_bytes) {
  if (memory_limit_bytes == 0) return kDefaultTableBytes;
  const size_t left = memory_limit_bytes > taken_bytes ? memory_limit_bytes - taken_bytes : 0;
  // For example, a limit of 1024 MiB with 200 MiB taken gives 824 / 4 = 206 MiB.
  return std::clamp(left / 4, size_t{1} << 20, size_t{256} << 20);
}

}  // namespace quintet
