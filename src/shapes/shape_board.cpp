/*
 * Keeps four 16-bit line keys for every square, each side's packed pattern and set bits for empty
 * squares, and, per side and set, an unordered list of member squares. Clear builds the keys with
 * walls beyond the play area and looks up every empty square's patterns. Place and TakeBack
 * exclusive-or the stone's code into the keys of squares up to four away on its lines, rewriting
 * that direction's nibble from the pair table. SetPattern is the only way into the sets.
 */
#include "shapes/shape_board.h"

#include <bit>

#include "board/zobrist.h"

namespace quintet {

ShapeBoard::ShapeBoard()
    : shape_tables_{LineShapeTable(0), LineShapeTable(1)},
      pair_table_(LineShapePairTable()),
      set_table_(SquareSetsTable()) {
  // For each play-area cell and direction, counts the consecutive play-area cells back and ahead,
  // capped at four, with back in the low nibble. Example: a cell on the first play column has back
  // 0 and ahead 4 along x, stored as 64. Other cells keep 0.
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

// Zeroing sets_ together with the list sizes keeps the two consistent, so the SetPattern calls
// below add each square afresh. Stale places_ entries are never read, because a square's place is
// written whenever it joins a list.
void ShapeBoard::Clear() {
  key_ = 0;
  stones_ = 0;
  for (auto& side_lists : lists_) {
    for (SquareList& list : side_lists) list.size = 0;
  }
  for (int32_t cell = 0; cell < kCells; ++cell) {
    const auto c = static_cast<size_t>(cell);
    cells_[c] = InPlayArea(cell / kGridSize, cell % kGridSize) ? kLineEmpty : kLineWall;
    for (int32_t side = 0; side < 2; ++side) {
      patterns_[static_cast<size_t>(side)][c] = 0;
      sets_[static_cast<size_t>(side)][c] = 0;
    }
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
    if (cells_[static_cast<size_t>(cell)] != kLineEmpty) continue;
    for (int32_t side = 0; side < 2; ++side) {
      SquarePattern pattern = 0;
      for (int32_t direction = 0; direction < 4; ++direction) {
        const LineShape shape = shape_tables_[static_cast<size_t>(side)][LineKey(cell, direction)];
        pattern = static_cast<SquarePattern>(pattern | static_cast<uint32_t>(shape) << (4 * direction));
      }
      SetPattern(cell, side, pattern);
    }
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

// The pattern is always stored, but the lists are touched only when the square's set bits change.
void ShapeBoard::SetPattern(int32_t cell, int32_t side, SquarePattern pattern) {
  patterns_[static_cast<size_t>(side)][static_cast<size_t>(cell)] = pattern;
  if (sets_[static_cast<size_t>(side)][static_cast<size_t>(cell)] != set_table_[pattern])
    ChangeSets(cell, side, pattern);
}

// Walks the differing bits, lowest first. Joining appends the square and records its index;
// leaving moves the last entry into the vacated index. Example: [a, b, c] losing a becomes [c, b]
// with c's place 0, and losing the last entry writes it over itself.
void ShapeBoard::ChangeSets(int32_t cell, int32_t side, SquarePattern pattern) {
  const auto s = static_cast<size_t>(side);
  const auto c = static_cast<size_t>(cell);
  const uint8_t before = sets_[s][c];
  const uint8_t after = set_table_[pattern];
  sets_[s][c] = after;
  for (uint32_t changed = before ^ after; changed != 0; changed &= changed - 1) {
    const int32_t set = std::countr_zero(changed);
    SquareList& list = lists_[s][static_cast<size_t>(set)];
    auto& places = places_[s][static_cast<size_t>(set)];
    if ((after >> set & 1u) != 0) {
      places[c] = static_cast<int16_t>(list.size);
      list.squares[static_cast<size_t>(list.size++)] = static_cast<uint16_t>(cell);
    } else {
      const int16_t place = places[c];
      const uint16_t moved = list.squares[static_cast<size_t>(--list.size)];
      list.squares[static_cast<size_t>(place)] = moved;
      places[moved] = place;
    }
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
    const uint32_t keep = ~(15u << shift);
    // A square `distance` behind the stone sees it at offset +distance, and one ahead sees it at
    // -distance. Occupied squares' keys are kept too, so TakeBack can read its own keys. Only
    // empty squares get new shapes, and only this direction's nibble changes (direction 2: bits 8
    // to 11).
    auto update = [&](int32_t other, int32_t offset) {
      const auto o = static_cast<size_t>(other);
      const auto key = static_cast<uint16_t>(keys[o] ^ code << (2 * LineSlot(offset)));
      keys[o] = key;
      if (cells_[o] != kLineEmpty) return;
      const uint32_t pair = pair_table_[key];
      const auto black = static_cast<SquarePattern>((patterns_[0][o] & keep) | (pair & 15u) << shift);
      const auto white = static_cast<SquarePattern>((patterns_[1][o] & keep) | (pair >> 4) << shift);
      SetPattern(other, 0, black);
      SetPattern(other, 1, white);
    };
    // reach_ stops each walk at the play area's edge, so wall cells' keys are never touched.
    const int32_t back = static_cast<int32_t>(reach & 15u);
    const int32_t ahead = static_cast<int32_t>(reach >> 4);
    for (int32_t distance = 1; distance <= back; ++distance) update(cell - distance * step, distance);
    for (int32_t distance = 1; distance <= ahead; ++distance) update(cell + distance * step, -distance);
  }
}

// The square must be empty: Change's exclusive or assumes its slot in each neighbour's key is
// zero. Pattern 0 has no set bits, so zeroing both patterns drops the square from every list.
void ShapeBoard::Place(int32_t cell, int32_t side) {
  const uint32_t code = side == 0 ? kLineBlack : kLineWhite;
  cells_[static_cast<size_t>(cell)] = static_cast<uint8_t>(code);
  SetPattern(cell, 0, 0);
  SetPattern(cell, 1, 0);
  Change(cell, code);
  key_ ^= ZobristKeys::OfStone(side == 0 ? BLACK : WHITE, cell);
  ++stones_;
}

// Change removes the same code it added. This square's keys stayed current while it held the
// stone, so its patterns are rebuilt from them, putting it back into its sets.
void ShapeBoard::TakeBack(int32_t cell) {
  const uint32_t code = cells_[static_cast<size_t>(cell)];
  cells_[static_cast<size_t>(cell)] = kLineEmpty;
  Change(cell, code);
  SquarePattern black = 0;
  SquarePattern white = 0;
  for (int32_t direction = 0; direction < 4; ++direction) {
    const uint32_t pair = pair_table_[LineKey(cell, direction)];
    black = static_cast<SquarePattern>(black | (pair & 15u) << (4 * direction));
    white = static_cast<SquarePattern>(white | (pair >> 4) << (4 * direction));
  }
  SetPattern(cell, 0, black);
  SetPattern(cell, 1, white);
  key_ ^= ZobristKeys::OfStone(code == kLineBlack ? BLACK : WHITE, cell);
  --stones_;
}

}  // namespace quintet
