#include "threats/threat_recorder.h"

namespace quintet {
namespace {

void Append(ThreatList& list, int32_t x, int32_t y, int32_t kind) {
  ThreatSquare square;
  square.x = x;
  square.y = y;
  square.kind = kind;
  list.push_back(square);
}

}  // namespace

int32_t FindGap(const Board& board, int32_t x, int32_t y, int32_t direction, int32_t length) {
  const Direction step = kDirections[static_cast<size_t>(direction)];
  int32_t empties = 0;
  int32_t last_empty = 0;
  for (int32_t k = 0; k < length; ++k) {
    if (board.at(x + k * step.dx, y + k * step.dy) == EMPTY) {
      ++empties;
      last_empty = k;
    }
  }
  return empties > 0 ? last_empty - length : 0;
}

int32_t RecordThreatSquares(const Board& board, int32_t x, int32_t y, int32_t direction, int32_t length, int32_t kind,
                            ThreatList& list) {
  if (direction < 0 || direction > 3 || kind < 1 || kind > 3) return static_cast<int32_t>(list.size());
  const Direction step = kDirections[static_cast<size_t>(direction)];
  auto square_at = [&](int32_t k, int32_t listed_kind) { Append(list, x + k * step.dx, y + k * step.dy, listed_kind); };

  const int32_t gap = FindGap(board, x, y, direction, length);
  if (gap == 0) {
    // length stones in a row: the near end is P(-1), the far end P(length)
    if (kind == 1 || kind == 3) square_at(-1, END_SQUARE);
    if (kind == 2 || kind == 3) square_at(length, END_SQUARE);
  } else if (kind == 1) {
    square_at(length + gap, GAP_SQUARE);
    square_at(-1, END_SQUARE);
  } else {
    // length stones and one empty square fill P(0)..P(length); the far end lies beyond, at P(length + 1),
    // and is the one square whose emptiness the scan has not already established
    if (kind == 3) square_at(-1, END_SQUARE);
    if (board.at(x + (length + 1) * step.dx, y + (length + 1) * step.dy) == EMPTY) square_at(length + 1, END_SQUARE);
    square_at(length + gap, GAP_SQUARE);
  }
  return static_cast<int32_t>(list.size());
}

}  // namespace quintet
