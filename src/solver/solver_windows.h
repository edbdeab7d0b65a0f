#pragma once

// The five-square windows of the play area that the solver counts each side's stones in.

#include <array>
#include <cstdint>
#include <vector>

#include "board/board.h"

namespace quintet {

inline constexpr int32_t kWindowLength = 5;
inline constexpr int32_t kMostWindowsOfCell = 4 * kWindowLength;

/// Every five-square window of the play area, and for each cell the windows it lies in. Six or more in a
/// row fill two windows at once, so counting on windows makes overlines fives for both sides.
struct SolverWindows {
  std::vector<std::array<uint16_t, kWindowLength>> windows;
  std::array<std::array<uint16_t, kMostWindowsOfCell>, kGridSize * kGridSize> of_cell{};
  std::array<uint8_t, kGridSize * kGridSize> window_count{};
};

/// The windows, built once for the process.
const SolverWindows& FiveSquareWindows();

}  // namespace quintet
