#include "shapes/shape_board.h"

#include <bit>

#include "board/zobrist.h"

namespace quintet {

ShapeBoard::ShapeBoard() : pair_table_(LineShapePairTable()), set_table_(SquareSetsTable()) {
  constexpr std::array<std::array<int32_t, 2>, 4> kSteps{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const int32_t x = cell / kGridSize;
    const int32_t y = cell % kGridSize;
    if (!InPlayArea(x, y)) continue;
    for (int32_t direction = 0; direction < 4; ++direction) {
      const auto& step = kSteps[static_cast<size_t>(direction)];
      int32_t back = 0;
      int32_t ahead = 0;
      while (back < kLineReach && InPlayArea(x - (back + 1) * step[0], y - (back + 1) * step[1])) ++back;
      while (ahead < kLineReach && InPlayArea(x + (ahead + 1) * step[0], y + (ahead + 1) * step[1])) ++ahead;
      reach_[static_cast<size_t>(direction)][static_cast<size_t>(cell)] = static_cast<uint8_t>(back | ahead << 4);
    }
  }
  Clear();
}

void ShapeBoard::Clear() {
  key_ = 0;
  stones_ = 0;
  for (auto& side_sets : squares_) {
    for (CellSet& set : side_sets) set.Clear();
  }
  for (auto& side_counts : counts_) side_counts = {};
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const auto c = static_cast<size_t>(cell);
    cells_[c] = InPlayArea(cell / kGridSize, cell % kGridSize) ? kLineEmpty : kLineWall;
    patterns_[c] = 0;
    sets_[c] = 0;
  }
  // Every key of an empty play area: the cells beyond the edge are walls.
  for (int32_t cell = 0; cell < kCells; ++cell) {
    if (cells_[static_cast<size_t>(cell)] == kLineWall) continue;
    for (int32_t direction = 0; direction < 4; ++direction) {
      uint32_t key = 0;
      const int32_t x = cell / kGridSize;
      const int32_t y = cell % kGridSize;
      constexpr std::array<std::array<int32_t, 2>, 4> kSteps{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
      const auto& step = kSteps[static_cast<size_t>(direction)];
      for (int32_t offset = -kLineReach; offset <= kLineReach; ++offset) {
        if (offset != 0 && !InPlayArea(x + offset * step[0], y + offset * step[1]))
          key = LineKeyWith(key, offset, kLineWall);
      }
      keys_[static_cast<size_t>(direction)][static_cast<size_t>(cell)] = static_cast<uint16_t>(key);
    }
  }
  for (int32_t cell = 0; cell < kCells; ++cell) {
    if (cells_[static_cast<size_t>(cell)] == kLineEmpty) SetPatterns(cell, PatternsFromKeys(cell));
  }
}

void ShapeBoard::Load(const Board& board) {
  Clear();
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      const int32_t stone = board.at(x, y);
      if (stone == BLACK || stone == WHITE) Place(CellOf(x, y), SideOf(stone));
    }
  }
}

uint32_t ShapeBoard::PatternsFromKeys(int32_t cell) const {
  uint32_t patterns = 0;
  for (int32_t direction = 0; direction < 4; ++direction) {
    const uint32_t pair = pair_table_[LineKey(cell, direction)];
    patterns |= ((pair & 15u) | (pair >> 4) << 16) << (4 * direction);
  }
  return patterns;
}

void ShapeBoard::SetPatterns(int32_t cell, uint32_t patterns) {
  patterns_[static_cast<size_t>(cell)] = patterns;
  const auto sets = static_cast<uint32_t>(set_table_[patterns & 0xFFFFu] | set_table_[patterns >> 16] << 8);
  if (sets != sets_[static_cast<size_t>(cell)]) ChangeSets(cell, sets);
}

void ShapeBoard::ChangeSets(int32_t cell, uint32_t sets) {
  const uint32_t before = sets_[static_cast<size_t>(cell)];
  sets_[static_cast<size_t>(cell)] = static_cast<uint16_t>(sets);
  for (uint32_t changed = before ^ sets; changed != 0; changed &= changed - 1) {
    const int32_t bit = std::countr_zero(changed);
    const auto side = static_cast<size_t>(bit >> 3);
    const auto set = static_cast<size_t>(bit & 7);
    squares_[side][set].Flip(cell);
    counts_[side][set] += (sets >> bit & 1u) != 0 ? 1 : -1;
  }
}

void ShapeBoard::Change(int32_t cell, uint32_t code) {
  // The cell's stone sits in the keys of the squares along its four lines, at the opposite offset: a stone
  // goes in and comes out by the same exclusive or. Each empty square there looks its two shapes up again.
  for (int32_t direction = 0; direction < 4; ++direction) {
    const int32_t step = Step(direction);
    const uint32_t reach = reach_[static_cast<size_t>(direction)][static_cast<size_t>(cell)];
    auto& keys = keys_[static_cast<size_t>(direction)];
    const int32_t shift = 4 * direction;
    const uint32_t keep = ~(0x000F'000Fu << shift);
    auto update = [&](int32_t other, int32_t offset) {
      const auto o = static_cast<size_t>(other);
      const auto key = static_cast<uint16_t>(keys[o] ^ code << (2 * LineSlot(offset)));
      keys[o] = key;
      if (cells_[o] != kLineEmpty) return;
      const uint32_t pair = pair_table_[key];
      const uint32_t before = patterns_[o];
      const uint32_t after = (before & keep) | ((pair & 15u) | (pair >> 4) << 16) << shift;
      if (after != before) SetPatterns(other, after);
    };
    const int32_t back = static_cast<int32_t>(reach & 15u);
    const int32_t ahead = static_cast<int32_t>(reach >> 4);
    for (int32_t distance = 1; distance <= back; ++distance) update(cell - distance * step, distance);
    for (int32_t distance = 1; distance <= ahead; ++distance) update(cell + distance * step, -distance);
  }
}

void ShapeBoard::Place(int32_t cell, int32_t side) {
  const uint32_t code = side == 0 ? kLineBlack : kLineWhite;
  cells_[static_cast<size_t>(cell)] = static_cast<uint8_t>(code);
  SetPatterns(cell, 0);
  Change(cell, code);
  key_ ^= ZobristKeys::OfStone(side == 0 ? BLACK : WHITE, cell);
  ++stones_;
}

void ShapeBoard::TakeBack(int32_t cell) {
  const uint32_t code = cells_[static_cast<size_t>(cell)];
  cells_[static_cast<size_t>(cell)] = kLineEmpty;
  Change(cell, code);
  SetPatterns(cell, PatternsFromKeys(cell));
  key_ ^= ZobristKeys::OfStone(code == kLineBlack ? BLACK : WHITE, cell);
  --stones_;
}

}  // namespace quintet
