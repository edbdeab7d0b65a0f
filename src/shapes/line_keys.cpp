/*
 * Builds, once per process, the line keys and reach of the empty board that every LineKeys shares.
 * Clear copies those keys, and Flip uses each cell's reach to know how many cells on each side to
 * update.
 */
#include "shapes/line_keys.h"

namespace quintet {

const LineKeys::Empty& LineKeys::EmptyKeys() {
  // A function-local static is built once even under concurrent first calls, and is never deleted,
  // so empty_ stays valid.
  static const Empty* const empty = [] {
    auto* built = new Empty;
    constexpr std::array<std::array<int32_t, 2>, 4> kDeltas{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
    for (int32_t cell = 0; cell < kCells; ++cell) {
      const int32_t x = cell / kGridSize;
      const int32_t y = cell % kGridSize;
      if (!InPlayArea(x, y)) continue;
      for (int32_t direction = 0; direction < 4; ++direction) {
        const auto& delta = kDeltas[static_cast<size_t>(direction)];
        uint32_t key = 0;
        int32_t back = 0;
        int32_t ahead = 0;
        for (int32_t offset = -kLineReach; offset <= kLineReach; ++offset) {
          // Off-area neighbours within kLineReach are marked as wall, so an edge square's key
          // already shows the edge.
          if (offset != 0 && !InPlayArea(x + offset * delta[0], y + offset * delta[1]))
            key = LineKeyWith(key, offset, kLineWall);
        }
        while (back < kLineReach && InPlayArea(x - (back + 1) * delta[0], y - (back + 1) * delta[1])) ++back;
        while (ahead < kLineReach && InPlayArea(x + (ahead + 1) * delta[0], y + (ahead + 1) * delta[1])) ++ahead;
        built->keys[static_cast<size_t>(direction)][static_cast<size_t>(cell)] = static_cast<uint16_t>(key);
        // Back goes in the low four bits and ahead in the high ones, matching Flip's reach & 15
        // and reach >> 4.
        built->reach[static_cast<size_t>(direction)][static_cast<size_t>(cell)] =
            static_cast<uint8_t>(back | ahead << 4);
      }
    }
    return built;
  }();
  return *empty;
}

LineKeys::LineKeys() { Clear(); }

}  // namespace quintet
