/*
 * Implements the lock-free transposition table. Each entry is packed into one 64-bit data word and
 * kept beside a check word equal to key XOR data, so a reader that sees half of two writes finds a
 * key mismatch and no entry. Allocate takes the memory lazily, halving the bucket count until the
 * source yields a block. Probe, Store and Prefetch rely on that memory being there. Store
 * overwrites the same key, or else the bucket's least useful slot, judged by the 8-bit generation
 * that NewDecision advances.
 */
#include "search/transposition_table.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

namespace quintet {
namespace {

// Data word: value (16 bits, offset), lower and upper flags, plies left (4 bits), move x and y (5 bits each),
// generation (8 bits), and a bit that is set in every stored entry so that an empty slot never matches.
constexpr int32_t kValueOffset = 1 << 15;
// The value takes bits 0 to 15; the flags, plies, x, y, generation and stored bit follow at bits
// 16, 17, 18-21, 22-26, 27-31, 32-39 and 40.
constexpr int kLowerShift = 16;
constexpr int kUpperShift = 17;
constexpr int kPliesShift = 18;
constexpr int kMoveXShift = 22;
constexpr int kMoveYShift = 27;
constexpr int kGenerationShift = 32;
constexpr int kStoredShift = 40;
constexpr uint64_t kFourBits = 0xF;
constexpr uint64_t kFiveBits = 0x1F;
constexpr uint64_t kByte = 0xFF;
constexpr uint64_t kStored = uint64_t{1} << kStoredShift;

uint64_t Pack(const TableEntry& entry, uint32_t generation) {
  // The offset maps -32768..32767 onto 0..65535; for example -130 packs as 32638, and Unpack
  // subtracts the offset again.
  return static_cast<uint64_t>(static_cast<uint32_t>(entry.value + kValueOffset) & 0xFFFF) |
         (static_cast<uint64_t>(entry.lower) << kLowerShift) | (static_cast<uint64_t>(entry.upper) << kUpperShift) |
         ((static_cast<uint64_t>(entry.plies_left) & kFourBits) << kPliesShift) |
         ((static_cast<uint64_t>(entry.move_x) & kFiveBits) << kMoveXShift) |
         ((static_cast<uint64_t>(entry.move_y) & kFiveBits) << kMoveYShift) |
         ((static_cast<uint64_t>(generation) & kByte) << kGenerationShift) | kStored;
}

TableEntry Unpack(uint64_t data) {
  TableEntry entry;
  // The generation and stored bit are not part of TableEntry; GenerationOf and the kStored test
  // read them from the raw word.
  entry.value = static_cast<int32_t>(data & 0xFFFF) - kValueOffset;
  entry.lower = ((data >> kLowerShift) & 1) != 0;
  entry.upper = ((data >> kUpperShift) & 1) != 0;
  entry.plies_left = static_cast<int32_t>((data >> kPliesShift) & kFourBits);
  entry.move_x = static_cast<int32_t>((data >> kMoveXShift) & kFiveBits);
  entry.move_y = static_cast<int32_t>((data >> kMoveYShift) & kFiveBits);
  return entry;
}

uint32_t GenerationOf(uint64_t data) { return static_cast<uint32_t>((data >> kGenerationShift) & kByte); }

}  // namespace

// A bucket is four 16-byte slots aligned to 64 bytes, so the default 64 MiB gives 1,048,576
// buckets; the power of two lets BucketOf mask with count - 1.
TranspositionTable::TranspositionTable(size_t bytes, MemorySource memory)
    : wanted_buckets_(std::bit_floor(std::max<size_t>(bytes / sizeof(Bucket), 1))),
      bucket_count_(wanted_buckets_),
      memory_source_(std::move(memory)) {}

void TranspositionTable::Allocate() {
  if (buckets_ != nullptr) return;
  // Short of memory the table makes do with less, or with nothing: it only saves work, it decides nothing.
  size_t count = wanted_buckets_;
  LargeMemory memory = memory_source_(count * sizeof(Bucket));
  while (!memory && count > 1) {
    // Halving keeps the count a power of two, so the mask in BucketOf stays valid for whatever
    // size is granted.
    count /= 2;
    memory = memory_source_(count * sizeof(Bucket));
  }
  // buckets_ stays null, so Allocated() is false and the next Allocate tries again.
  if (!memory) return;
  memory_ = std::move(memory);
  bucket_count_ = count;
  // Atomics and buckets are trivially destructible, so freeing the memory ends them.
  buckets_ = new (memory_.get()) Bucket[bucket_count_];
}

void TranspositionTable::Clear() {
  if (buckets_ == nullptr) return;
  for (size_t i = 0; i < bucket_count_; ++i) {
    for (Slot& slot : buckets_[i].slots) {
      // Zeroing both words clears the stored bit, so Store ranks the slot as empty and
      // StoredEntries skips it.
      slot.check.store(0, std::memory_order_relaxed);
      slot.data.store(0, std::memory_order_relaxed);
    }
  }
}

// Masked to the 8 bits that Pack keeps, so a stored generation compares equal to the current one.
void TranspositionTable::NewDecision() { generation_ = (generation_ + 1) & kByte; }

TranspositionTable::SlotWords TranspositionTable::EncodeSlot(uint64_t key, const TableEntry& entry,
                                                             uint32_t generation) {
  const uint64_t data = Pack(entry, generation);
  return {key ^ data, data};
}

std::optional<TableEntry> TranspositionTable::DecodeSlot(const SlotWords& words, uint64_t key) {
  // The stored bit rejects never-written slots, and a torn pair fails the XOR test.
  if ((words.data & kStored) == 0 || (words.check ^ words.data) != key) return std::nullopt;
  return Unpack(words.data);
}

std::optional<TableEntry> TranspositionTable::Probe(uint64_t key) const {
  for (const Slot& slot : BucketOf(key).slots) {
    const uint64_t data = slot.data.load(std::memory_order_relaxed);
    const uint64_t check = slot.check.load(std::memory_order_relaxed);
    if (auto entry = DecodeSlot({check, data}, key)) return entry;
  }
  return std::nullopt;
}

size_t TranspositionTable::StoredEntries() const {
  size_t stored = 0;
  if (buckets_ == nullptr) return stored;
  for (size_t i = 0; i < bucket_count_; ++i) {
    for (const Slot& slot : buckets_[i].slots) {
      if ((slot.data.load(std::memory_order_relaxed) & kStored) != 0) ++stored;
    }
  }
  return stored;
}

void TranspositionTable::Store(uint64_t key, const TableEntry& entry) {
  Bucket& bucket = BucketOf(key);
  Slot* victim = nullptr;
  int32_t victim_worth = 0;
  for (Slot& slot : bucket.slots) {
    const uint64_t data = slot.data.load(std::memory_order_relaxed);
    const uint64_t check = slot.check.load(std::memory_order_relaxed);
    // An entry under the same key is overwritten whatever its depth.
    if (DecodeSlot({check, data}, key)) {
      victim = &slot;
      break;
    }
    // An empty slot is worth least, then entries of earlier decisions, then shallow ones of this decision.
    const int32_t worth = (data & kStored) == 0 ? -1
                          : GenerationOf(data) != generation_
                              ? static_cast<int32_t>((data >> kPliesShift) & kFourBits)
                              : 16 + static_cast<int32_t>((data >> kPliesShift) & kFourBits);
    // Example: an empty slot ranks -1, an earlier decision's 6-ply entry ranks 6, and this
    // decision's 3-ply entry ranks 19, so the empty slot goes first; on ties the earlier slot is
    // kept.
    if (victim == nullptr || worth < victim_worth) {
      victim = &slot;
      victim_worth = worth;
    }
  }
  // The two words are stored separately, so a concurrent Probe may see one new and one old word;
  // DecodeSlot then rejects the pair.
  const SlotWords words = EncodeSlot(key, entry, generation_);
  victim->check.store(words.check, std::memory_order_relaxed);
  victim->data.store(words.data, std::memory_order_relaxed);
}

}  // namespace quintet
