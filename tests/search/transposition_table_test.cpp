/*
 * Tests the transposition table: entries stored and probed by 64-bit key, a second store under the
 * same key replacing the first, slots whose two encoded words must belong to one write, the entry
 * given up when a four-entry bucket is full, two threads writing one bucket at once, and how
 * Allocate settles on memory when the source grants less than asked. Entry and ExpectEntry build
 * entries and compare every field of a probe; KeyInBucketFive gives distinct keys that differ from
 * 5 by multiples of kBuckets, so they all meet in one bucket.
 */
#include "search/transposition_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "platform/large_memory.h"

namespace quintet {
namespace {

constexpr size_t kTableBytes = size_t{1} << 20;
// 1 MiB over 64-byte buckets gives 16384 buckets.
constexpr uint64_t kBuckets = kTableBytes / 64;  // 64-byte buckets of four entries

TableEntry Entry(int32_t value, bool lower, bool upper, int32_t plies_left, int32_t move_x = 0, int32_t move_y = 0) {
  return {value, lower, upper, plies_left, move_x, move_y};
}

void ExpectEntry(const std::optional<TableEntry>& found, const TableEntry& expected) {
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->value, expected.value);
  EXPECT_EQ(found->lower, expected.lower);
  EXPECT_EQ(found->upper, expected.upper);
  EXPECT_EQ(found->plies_left, expected.plies_left);
  EXPECT_EQ(found->move_x, expected.move_x);
  EXPECT_EQ(found->move_y, expected.move_y);
}

/// The n-th key that falls into bucket 5.
uint64_t KeyInBucketFive(uint64_t n) { return 5 + (n + 1) * kBuckets * 0x9E37; }

TEST(TranspositionTable, GivesBackWhatWasStoredUnderAKeyAndNothingUnderAnother) {
  TranspositionTable table(kTableBytes);
  table.Allocate();
  const std::vector<TableEntry> entries = {
      Entry(-1000, false, true, 6),    Entry(1000, true, false, 1, 20, 20), Entry(-11, true, true, 15, 1, 1),
      Entry(5, true, false, 3, 9, 14), Entry(0, false, false, 2, 0, 0),
  };
  // Five distinct keys, 0x1111 apart, each holding a different mix of bound flags, depth and move.
  for (size_t i = 0; i < entries.size(); ++i) table.Store(0x1234'5678'9ABC'0000ULL + i * 0x1111, entries[i]);
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectEntry(table.Probe(0x1234'5678'9ABC'0000ULL + i * 0x1111), entries[i]);
  }
  EXPECT_FALSE(table.Probe(0x1234'5678'9ABC'0000ULL + 0x7777).has_value());
  EXPECT_FALSE(table.Probe(0).has_value()) << "an empty slot never matches, not even key 0";
  // Five stores under five keys leave five entries.
  EXPECT_EQ(table.StoredEntries(), entries.size());

  // The same key again replaces its entry instead of taking a second slot.
  table.Store(0x1234'5678'9ABC'0000ULL, Entry(7, true, true, 6, 3, 4));
  ExpectEntry(table.Probe(0x1234'5678'9ABC'0000ULL), Entry(7, true, true, 6, 3, 4));
  EXPECT_EQ(table.StoredEntries(), entries.size());

  // Clear drops every entry, so the key stored above probes empty again and the count returns to
  // 0.
  table.Clear();
  EXPECT_FALSE(table.Probe(0x1234'5678'9ABC'0000ULL).has_value());
  EXPECT_EQ(table.StoredEntries(), 0u);
}

TEST(TranspositionTable, SlotWordsOfTwoDifferentWritesNeverReadAsAnEntry) {
  const uint64_t first_key = 0xDEAD'BEEF'0000'0001ULL;
  const uint64_t second_key = 0x0123'4567'89AB'CDEFULL;
  // Each encoding is a pair of words, check and data; a decode succeeds only under the key it was
  // written with.
  const auto first = TranspositionTable::EncodeSlot(first_key, Entry(3, true, false, 5, 10, 11), 1);
  const auto second = TranspositionTable::EncodeSlot(second_key, Entry(-4, false, true, 2, 7, 8), 1);
  ExpectEntry(TranspositionTable::DecodeSlot(first, first_key), Entry(3, true, false, 5, 10, 11));
  ExpectEntry(TranspositionTable::DecodeSlot(second, second_key), Entry(-4, false, true, 2, 7, 8));
  // A probe that reads the check word of one write and the data of the other sees nothing, under either key.
  for (const uint64_t key : {first_key, second_key}) {
    EXPECT_FALSE(TranspositionTable::DecodeSlot({first.check, second.data}, key).has_value());
    EXPECT_FALSE(TranspositionTable::DecodeSlot({second.check, first.data}, key).has_value());
  }
  // Even the same key written twice with different data: a mixed read is no entry.
  const auto again = TranspositionTable::EncodeSlot(first_key, Entry(-3, true, true, 5, 10, 11), 1);
  // The data differs only in value and flags, so the check word must depend on the data as well as
  // the key for this mixed read to fail.
  EXPECT_FALSE(TranspositionTable::DecodeSlot({first.check, again.data}, first_key).has_value());
}

// Entries 0 to 3 have plies left 2 to 5; storing key 4 at depth 4 drops key 0. After NewDecision,
// key 5 drops key 1, the shallowest old entry at 3, and key 6 then drops key 4, leaving keys 2, 3,
// 5 and 6, which is the four counted at the end.
TEST(TranspositionTable, AFullBucketGivesUpItsShallowestEntryAndThenEntriesOfEarlierDecisions) {
  TranspositionTable table(kTableBytes);
  table.Allocate();
  for (uint64_t n = 0; n < 4; ++n) table.Store(KeyInBucketFive(n), Entry(1, true, true, static_cast<int32_t>(n + 2)));
  table.Store(KeyInBucketFive(4), Entry(2, true, true, 4));
  EXPECT_FALSE(table.Probe(KeyInBucketFive(0)).has_value()) << "plies left 2, the shallowest, made room";
  for (uint64_t n = 1; n < 5; ++n) EXPECT_TRUE(table.Probe(KeyInBucketFive(n)).has_value()) << n;

  // In the next decision the old entries go first, however deep, the shallowest of them first.
  table.NewDecision();
  table.Store(KeyInBucketFive(5), Entry(3, true, true, 1));
  EXPECT_FALSE(table.Probe(KeyInBucketFive(1)).has_value());
  table.Store(KeyInBucketFive(6), Entry(3, true, true, 1));
  EXPECT_FALSE(table.Probe(KeyInBucketFive(4)).has_value());
  EXPECT_TRUE(table.Probe(KeyInBucketFive(5)).has_value()) << "a new shallow entry outlives old deep ones";
  EXPECT_TRUE(table.Probe(KeyInBucketFive(2)).has_value());
  EXPECT_TRUE(table.Probe(KeyInBucketFive(3)).has_value());
  EXPECT_EQ(table.StoredEntries(), 4u);
}

// Two threads store and probe six keys of one bucket 20000 times each, so writes and reads of the
// same slots overlap.
TEST(TranspositionTable, ThreadsWritingOneBucketAtOnceNeverProbeAMixedEntry) {
  TranspositionTable table(kTableBytes);
  table.Allocate();
  // Each key's entries carry the key's number in both value and move, so a mix would show.
  constexpr int32_t kKeys = 6;
  std::atomic<bool> mixed{false};
  std::vector<std::thread> threads;
  for (int32_t t = 0; t < 2; ++t) {
    threads.emplace_back([&table, &mixed, t] {
      for (int32_t round = 0; round < 20000; ++round) {
        const int32_t n = (round + t) % kKeys;
        // Depth cycles through 1 to 7, so which entry a full bucket gives up keeps changing.
        const int32_t plies = 1 + round % 7;
        table.Store(KeyInBucketFive(static_cast<uint64_t>(n)), Entry(n, round % 2 == 0, true, plies, n + 1, n + 1));
        const int32_t other = (round * 7 + t) % kKeys;
        if (const auto found = table.Probe(KeyInBucketFive(static_cast<uint64_t>(other)))) {
          // An entry holds n as its value and n + 1 as both move coordinates, so any probe built
          // from two writes shows up here.
          if (found->value != other || found->move_x != other + 1 || found->move_y != other + 1) mixed = true;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(mixed.load());
}

struct MemoryCase {
  const char* name;
  size_t limit;  // the largest block the memory source hands out
  size_t bytes;  // what the table then has
};

// For the quarter case the requests run 1 MiB, 512 KiB, 256 KiB, and the last fits under the limit
// of 256 KiB plus 1000; with no memory the requests halve down to a single 64-byte bucket and the
// table stays empty.
TEST(TranspositionTable, TakesWhatMemoryItCanAndWithoutAnyStaysEmptyUntilALaterAllocateFindsSome) {
  // clang-format off
  const std::vector<MemoryCase> cases = {
      {"all it asks for", kTableBytes, kTableBytes},
      {"a quarter of it", kTableBytes / 4 + 1000, kTableBytes / 4},
      {"none", 0, 0},
  };
  // clang-format on
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    size_t limit = c.limit;
    std::vector<size_t> asked;
    TranspositionTable table(kTableBytes, [&limit, &asked](size_t bytes) {
      asked.push_back(bytes);
      return bytes <= limit ? AllocateLargeMemory(bytes) : LargeMemory();
    });
    table.Allocate();
    EXPECT_EQ(table.Allocated(), c.bytes > 0);
    EXPECT_EQ(table.Bytes(), c.bytes);
    EXPECT_EQ(asked.front(), kTableBytes);
    // In the quarter case the last request is 262144 bytes, the size the table keeps.
    EXPECT_EQ(asked.back(), c.bytes > 0 ? c.bytes : 64u) << "halves down to one bucket";
    table.Clear();
    EXPECT_EQ(table.StoredEntries(), 0u);
    if (table.Allocated()) {
      table.Store(KeyInBucketFive(0), Entry(3, true, true, 4));
      ExpectEntry(table.Probe(KeyInBucketFive(0)), Entry(3, true, true, 4));
    }

    // Once memory can be had, the next Allocate takes all the table asked for at first.
    limit = kTableBytes;
    asked.clear();
    // A table that already has memory asks nothing more and keeps its size; an empty one asks once
    // for the full 1 MiB.
    table.Allocate();
    EXPECT_TRUE(table.Allocated());
    EXPECT_EQ(table.Bytes(), c.bytes > 0 ? c.bytes : kTableBytes);
    EXPECT_EQ(asked.size(), c.bytes > 0 ? 0u : 1u);
  }
}

}  // namespace
}  // namespace quintet
