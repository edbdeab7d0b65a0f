#pragma once

// The transposition table: positions already searched, by key, shared by a decision's threads.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/large_memory.h"

namespace quintet {

/// What the table knows of one node: bounds on its value and the move that did best there.
struct TableEntry {
  int32_t value = 0;
  bool lower = false;  // the node's value is at least value
  bool upper = false;  // the node's value is at most value (both: exactly value)
  int32_t plies_left = 0;
  int32_t move_x = 0;  // 0 when no move is known
  int32_t move_y = 0;
};

/// A fixed-size hash table of search results, shared by the workers of a search without a lock.
/// Every entry is two relaxed atomic words, a check word (key XOR data) and the data, so a probe that
/// meets half of one write and half of another finds a check that fails and sees nothing.
/// Entries stay valid from one decision to the next (a node's value depends only on its key); each
/// decision starts a new generation, and older generations are replaced first.
class TranspositionTable {
 public:
  static constexpr size_t kDefaultBytes = size_t{64} << 20;

  /// Where the table's memory comes from: a block of the given bytes aligned as AllocateLargeMemory aligns
  /// it, or null when it cannot be had.
  using MemorySource = std::function<LargeMemory(size_t bytes)>;

  /// A table of at most `bytes` (rounded down to a power of two of buckets); its memory is taken by Allocate,
  /// from `memory` (tests hand in one that fails).
  explicit TranspositionTable(size_t bytes = kDefaultBytes, MemorySource memory = AllocateLargeMemory);
  TranspositionTable(const TranspositionTable&) = delete;
  TranspositionTable& operator=(const TranspositionTable&) = delete;

  /// Takes the table's memory, all entries empty, unless it already has it; fewer buckets when the memory
  /// is short, and none at all when not even one bucket's worth can be had (a later call tries again).
  /// Not while workers run.
  void Allocate();
  /// True once the table has its memory. Probe, Prefetch and Store need it; a search goes without the
  /// table while it is false.
  bool Allocated() const { return buckets_ != nullptr; }
  /// Forgets every entry. Not while workers run.
  void Clear();
  /// Starts a new generation: entries of earlier decisions are replaced before this one's. Not while workers run.
  void NewDecision();

  /// The entry stored under key, if any. Only once allocated.
  std::optional<TableEntry> Probe(uint64_t key) const;
  /// Starts loading the bucket of key into the cache, so that a probe soon after need not wait for memory.
  void Prefetch([[maybe_unused]] uint64_t key) const {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(&BucketOf(key));
#endif
  }
  /// Stores the entry under key, over the same key's entry or the least useful one of its bucket.
  void Store(uint64_t key, const TableEntry& entry);

  /// The number of entries stored (of this and earlier decisions): a count over the whole table, for tests
  /// and the bench. Not while workers run.
  size_t StoredEntries() const;

  /// The two words of a slot holding the entry under key: the check word (key XOR data) and the data.
  struct SlotWords {
    uint64_t check;
    uint64_t data;
  };
  /// Encodes an entry under key, in a decision's generation.
  static SlotWords EncodeSlot(uint64_t key, const TableEntry& entry, uint32_t generation);
  /// The entry of a slot's words when they hold one stored under key; words of two different writes do not.
  static std::optional<TableEntry> DecodeSlot(const SlotWords& words, uint64_t key);

  /// Bytes of the table's memory; 0 until it has any.
  size_t Bytes() const { return buckets_ != nullptr ? bucket_count_ * sizeof(Bucket) : 0; }

 private:
  static constexpr int32_t kEntriesPerBucket = 4;
  struct Slot {
    std::atomic<uint64_t> check{0};
    std::atomic<uint64_t> data{0};
  };
  struct alignas(64) Bucket {
    Slot slots[kEntriesPerBucket];
  };

  const Bucket& BucketOf(uint64_t key) const { return buckets_[key & (bucket_count_ - 1)]; }
  Bucket& BucketOf(uint64_t key) { return buckets_[key & (bucket_count_ - 1)]; }

  size_t wanted_buckets_;  // what the table asks for at each Allocate
  size_t bucket_count_;    // what it has, once allocated
  MemorySource memory_source_;
  LargeMemory memory_;
  Bucket* buckets_ = nullptr;  // bucket_count_ buckets in memory_, once allocated
  uint32_t generation_ = 0;
};

}  // namespace quintet
