#pragma once

// Helpers the threat tests share: runs and threat lists compared by value.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "support/test_support.h"
#include "threats/threat_recorder.h"
#include "threats/threat_scan.h"

namespace quintet {

// gtest prints failing records through these, so a wrong list reads as squares, not bytes.
inline void PrintTo(const ThreatSquare& square, std::ostream* out) {
  const char* kind = square.kind == END_SQUARE ? " end" : square.kind == GAP_SQUARE ? " gap" : " kind?";
  *out << "(" << square.x << "," << square.y << kind;
  if (square.repeated != 0 || square.contested != 0 || square.neighbours != 0) {
    *out << " marks " << square.repeated << "/" << square.contested << "/" << square.neighbours;
  }
  *out << ")";
}

inline void PrintTo(const RunInfo& run, std::ostream* out) {
  *out << "{count " << run.count << ", open " << run.open << ", closed " << run.closed << ", near " << run.near
       << ", far " << run.far << ", kind " << run.kind << ", value " << run.value << "}";
}

namespace testing {

inline constexpr int32_t END = END_SQUARE;
inline constexpr int32_t GAP = GAP_SQUARE;

/// A board after ResetBoard with the rows drawn on it, the first at (left, top); for tables of cases.
inline Board DrawRows(const std::vector<std::string>& rows, int32_t left, int32_t top) {
  Board board;
  ResetBoard(board);
  for (size_t i = 0; i < rows.size(); ++i) DrawOnto(board, {rows[i]}, left, top + static_cast<int32_t>(i));
  return board;
}

}  // namespace testing
}  // namespace quintet
