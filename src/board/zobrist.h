#pragma once

// Position keys: a random code per square and colour, so a position hashes by its stones.

#include <array>
#include <cstdint>

#include "board/board.h"

namespace quintet {

/// Random 64-bit keys for every stone on every cell, for the colour of the stone just placed and for the
/// plies left, so that a position is named by XOR-ing the keys of what is on it.
class ZobristKeys {
 public:
  /// Key of a stone of the colour (BLACK or WHITE) on board square (x, y).
  static uint64_t Stone(int32_t colour, int32_t x, int32_t y) {
    return kTable.stones[ColourIndex(colour)][static_cast<size_t>(x * kGridSize + y)];
  }
  /// Key of what a cell (index x * 27 + y) holds: its stone's key, 0 for a cell without a stone.
  static uint64_t OfCell(int32_t value, int32_t cell) {
    if (value != BLACK && value != WHITE) return 0;
    return kTable.stones[ColourIndex(value)][static_cast<size_t>(cell)];
  }
  /// Key of a stone of the colour (BLACK or WHITE) on the cell.
  static uint64_t OfStone(int32_t colour, int32_t cell) {
    return kTable.stones[ColourIndex(colour)][static_cast<size_t>(cell)];
  }
  /// Key that marks a position whose last stone was BLACK's.
  static uint64_t BlackPlacedLast() { return kTable.black_placed_last; }
  /// Key of the number of plies left to look ahead below a position (0 to kMaxPliesLeft).
  static uint64_t PliesLeft(int32_t plies) { return kTable.plies_left[static_cast<size_t>(plies)]; }
  /// Key of every stone on the board, computed from scratch.
  static uint64_t OfBoard(const Board& board);

  static constexpr int32_t kMaxPliesLeft = 15;

 private:
  struct Table {
    std::array<std::array<uint64_t, kGridSize * kGridSize>, 2> stones;
    uint64_t black_placed_last;
    std::array<uint64_t, kMaxPliesLeft + 1> plies_left;
  };

  static constexpr size_t ColourIndex(int32_t colour) { return colour == BLACK ? 0 : 1; }
  static constexpr Table MakeTable();
  static const Table kTable;
};

constexpr ZobristKeys::Table ZobristKeys::MakeTable() {
  // SplitMix64 from a fixed seed: the same keys in every build and on every machine.
  uint64_t state = 0x5153'5445'5421'0000ULL;
  auto next = [&state] {
    uint64_t z = (state += 0x9E37'79B9'7F4A'7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBULL;
    return z ^ (z >> 31);
  };
  Table table{};
  for (auto& colour : table.stones) {
    for (uint64_t& key : colour) key = next();
  }
  table.black_placed_last = next();
  for (uint64_t& key : table.plies_left) key = next();
  return table;
}

inline constexpr ZobristKeys::Table ZobristKeys::kTable = ZobristKeys::MakeTable();

}  // namespace quintet
