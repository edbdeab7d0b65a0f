/*
 * Lists every run of five play-area cells in the four directions, once each, and records for every
 * cell the indices of the windows holding it. The lists are built once, on the first call, and
 * shared for the process.
 */
#include "solver/solver_windows.h"

namespace quintet {
namespace {

SolverWindows BuildWindows() {
  SolverWindows geometry;
  constexpr std::array<std::array<int32_t, 2>, 4> kSteps{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
  for (const auto& step : kSteps) {
    for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
      for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
        const int32_t last_x = x + (kWindowLength - 1) * step[0];
        const int32_t last_y = y + (kWindowLength - 1) * step[1];
        // The start is already in the play area, so only the last cell is tested.
        if (!InPlayArea(last_x, last_y)) continue;
        std::array<uint16_t, kWindowLength> window{};
        const auto index = static_cast<uint16_t>(geometry.windows.size());
        for (int32_t k = 0; k < kWindowLength; ++k) {
          const auto cell = static_cast<size_t>((x + k * step[0]) * kGridSize + y + k * step[1]);
          window[static_cast<size_t>(k)] = static_cast<uint16_t>(cell);
          // The index is the window's position before the push. A cell gets at most four
          // directions times five positions, which is kMostWindowsOfCell.
          geometry.of_cell[cell][geometry.window_count[cell]++] = index;
        }
        geometry.windows.push_back(window);
      }
    }
  }
  return geometry;
}

}  // namespace

const SolverWindows& FiveSquareWindows() {
  static const SolverWindows windows = BuildWindows();
  return windows;
}

}  // namespace quintet
