#pragma once

// The line keys alone: for every square and direction the eight cells around it, packed, kept as stones are
// placed and taken back; for a search that looks up the shapes of the few squares it asks about.

#include <array>
#include <cstdint>

#include "board/board.h"
#include "shapes/line_shape.h"

namespace quintet {

/// Every square's line keys (line_shape.h), updated by one exclusive or per square within four of a stone
/// along its lines; the shapes themselves are looked up when asked for (ShapeOfLine). Squares are board
/// cells, sides 0 (Black) and 1 (White), directions those of ShapeBoard. Cheaper than a ShapeBoard by the
/// shapes and square sets it does not keep.
class LineKeys {
 public:
  static constexpr int32_t kCells = kGridSize * kGridSize;

  LineKeys();

  /// Clears the play area.
  void Clear() { keys_ = empty_->keys; }
  /// Puts a stone of the side on the empty square, or takes it back off: the same exclusive or.
  void Flip(int32_t cell, int32_t side) {
    const uint32_t code = side == 0 ? kLineBlack : kLineWhite;
    const auto c = static_cast<size_t>(cell);
    for (int32_t direction = 0; direction < 4; ++direction) {
      const int32_t step = kSteps[static_cast<size_t>(direction)];
      const uint32_t reach = empty_->reach[static_cast<size_t>(direction)][c];
      auto& keys = keys_[static_cast<size_t>(direction)];
      const auto back = static_cast<int32_t>(reach & 15u);
      const auto ahead = static_cast<int32_t>(reach >> 4);
      for (int32_t distance = 1; distance <= back; ++distance) {
        keys[static_cast<size_t>(cell - distance * step)] ^= static_cast<uint16_t>(code << (2 * LineSlot(distance)));
      }
      for (int32_t distance = 1; distance <= ahead; ++distance) {
        keys[static_cast<size_t>(cell + distance * step)] ^= static_cast<uint16_t>(code << (2 * LineSlot(-distance)));
      }
    }
  }

  /// The cell's line key along the direction.
  uint32_t Key(int32_t cell, int32_t direction) const {
    return keys_[static_cast<size_t>(direction)][static_cast<size_t>(cell)];
  }

 private:
  static constexpr std::array<int32_t, 4> kSteps{kGridSize, 1, kGridSize + 1, kGridSize - 1};

  struct Empty {
    std::array<std::array<uint16_t, kCells>, 4> keys{};
    std::array<std::array<uint8_t, kCells>, 4> reach{};  // squares in the play area back (low four bits), ahead
  };
  static const Empty& EmptyKeys();

  const Empty* empty_ = &EmptyKeys();
  std::array<std::array<uint16_t, kCells>, 4> keys_{};
};

}  // namespace quintet
