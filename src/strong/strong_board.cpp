#include "strong/strong_board.h"

#include <algorithm>

#include "board/zobrist.h"

namespace quintet {
namespace {

// A line window as one side sees it: nine squares, the middle one (4) the side's new stone.
constexpr int32_t kWindow = 9;
constexpr int32_t kMiddle = 4;
constexpr uint8_t kOpen = 0;
constexpr uint8_t kMine = 1;
constexpr uint8_t kBlocked = 2;
constexpr int32_t kViews = 6561;  // 3^8: the eight neighbours, each open, mine or blocked

using Window = std::array<uint8_t, kWindow>;

/// The length of the run of the side's stones through the middle.
int32_t RunThroughMiddle(const Window& w) {
  int32_t run = 1;
  for (int32_t i = kMiddle - 1; i >= 0 && w[i] == kMine; --i) ++run;
  for (int32_t i = kMiddle + 1; i < kWindow && w[i] == kMine; ++i) ++run;
  return run;
}

int32_t ViewIndex(const Window& w) {
  int32_t index = 0;
  for (int32_t i = 0; i < kWindow; ++i) {
    if (i != kMiddle) index = index * 3 + w[i];
  }
  return index;
}

/// One step weaker: what a stone that makes `shape` on the next move gives now.
uint8_t Weaker(uint8_t shape) {
  switch (shape) {
    case kShapeFlex4: return kShapeFlex3;
    case kShapeBlock4: return kShapeBlock3;
    case kShapeFlex3: return kShapeFlex2;
    case kShapeBlock3: return kShapeBlock2;
    case kShapeFlex2: return kShapeFlex1;
    case kShapeBlock2: return kShapeBlock1;
    default: return kShapeNone;
  }
}

/// The shape of the middle stone in w, every view memoised: fives and fours by counting five squares (fives
/// through the middle only), weaker shapes by the best that one more stone in the window makes.
uint8_t Classify(Window& w, std::array<int8_t, kViews>& memo) {
  const int32_t index = ViewIndex(w);
  if (memo[index] >= 0) return static_cast<uint8_t>(memo[index]);
  uint8_t shape = kShapeNone;
  if (RunThroughMiddle(w) >= 5) {
    shape = kShapeFive;
  } else {
    int32_t five_squares = 0;
    for (int32_t i = 0; i < kWindow; ++i) {
      if (w[i] != kOpen) continue;
      w[i] = kMine;
      if (RunThroughMiddle(w) >= 5) ++five_squares;
      w[i] = kOpen;
    }
    if (five_squares >= 2) {
      shape = kShapeFlex4;
    } else if (five_squares == 1) {
      shape = kShapeBlock4;
    } else {
      for (int32_t i = 0; i < kWindow; ++i) {
        if (w[i] != kOpen) continue;
        w[i] = kMine;
        shape = std::max(shape, Weaker(Classify(w, memo)));
        w[i] = kOpen;
      }
    }
  }
  memo[index] = static_cast<int8_t>(shape);
  return shape;
}

/// Shape by neighbour code, for each side: the code holds the cells as they are (0 empty, 1 side 0's stone,
/// 2 side 1's, 3 wall), two bits each, the square four before first.
struct ShapeTables {
  std::array<std::array<uint8_t, 65536>, 2> by_code{};
};

/// The neighbour at bit pair p (0 to 7) as the window index it stands on.
constexpr int32_t WindowIndex(int32_t p) { return p < 4 ? p : p + 1; }

ShapeTables MakeShapeTables() {
  ShapeTables tables;
  std::array<int8_t, kViews> memo;
  memo.fill(-1);
  for (uint32_t code = 0; code < 65536; ++code) {
    for (int32_t side = 0; side < 2; ++side) {
      Window w{};
      w[kMiddle] = kMine;
      for (int32_t p = 0; p < 8; ++p) {
        const uint32_t value = (code >> (2 * p)) & 3;
        w[WindowIndex(p)] = value == 0 ? kOpen : value == static_cast<uint32_t>(side) + 1 ? kMine : kBlocked;
      }
      tables.by_code[side][code] = Classify(w, memo);
    }
  }
  return tables;
}

const ShapeTables& Tables() {
  static const ShapeTables tables = MakeShapeTables();
  return tables;
}

/// A square's threat and value for one side, by its four lines' shapes (kShapeCount to the fourth entries).
struct SquareOutlook {
  int32_t value = 0;
  uint8_t threat = kThreatNone;
};
constexpr int32_t kOutlooks = kShapeCount * kShapeCount * kShapeCount * kShapeCount;

std::vector<SquareOutlook> MakeOutlooks() {
  std::vector<SquareOutlook> outlooks(kOutlooks);
  for (int32_t index = 0; index < kOutlooks; ++index) {
    std::array<uint8_t, 4> shapes{};
    int32_t rest = index;
    for (int32_t d = 3; d >= 0; --d) {
      shapes[d] = static_cast<uint8_t>(rest % kShapeCount);
      rest /= kShapeCount;
    }
    const SquareThreat threat = ThreatOf(shapes);
    outlooks[index] = {SquareValue(shapes, threat), threat};
  }
  return outlooks;
}

const SquareOutlook& OutlookOf(const std::array<uint8_t, 4>& shapes) {
  static const std::vector<SquareOutlook> outlooks = MakeOutlooks();
  return outlooks[((shapes[0] * kShapeCount + shapes[1]) * kShapeCount + shapes[2]) * kShapeCount + shapes[3]];
}

int32_t ColourOf(int32_t side) { return side == kOwnSide ? BLACK : WHITE; }

}  // namespace

uint8_t LineShapeOf(uint16_t own_view_code) { return Tables().by_code[0][own_view_code]; }

StrongBoard::StrongBoard() {
  cells_.fill(kWallCell);
  counts_[0][kThreatNone] = counts_[1][kThreatNone] = kBoardSide * kBoardSide;
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) cells_[Square(x, y)] = kEmptyCell;
  }
  for (int32_t square = 0; square < kCells; ++square) {
    if (cells_[square] != kEmptyCell) continue;
    for (int32_t d = 0; d < 4; ++d) {
      uint16_t code = 0;
      for (int32_t p = 0; p < 8; ++p) {
        const int32_t k = p < 4 ? p - 4 : p - 3;
        code |= static_cast<uint16_t>(cells_[square + k * kDirections[d]] << (2 * p));
      }
      codes_[square][d] = code;
    }
  }
  for (int32_t square = 0; square < kCells; ++square) {
    if (cells_[square] == kEmptyCell) Refresh(square);
  }
}

StrongBoard::StrongBoard(const Board& board, int32_t side_to_move) : StrongBoard() {
  // Stones are placed as they stand; the side to move is set after.
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      const int32_t stone = board.at(x, y);
      if (stone == BLACK || stone == WHITE) Place(Square(x, y), stone == BLACK ? 1 : 2);
    }
  }
  side_to_move_ = side_to_move;
  if (side_to_move_ == kOpponentSide) key_ ^= ZobristKeys::BlackPlacedLast();
}

void StrongBoard::Play(int32_t square) {
  Place(square, static_cast<uint8_t>(side_to_move_ + 1));
  moves_.push_back(square);
  side_to_move_ ^= 1;
  key_ ^= ZobristKeys::BlackPlacedLast();
}

void StrongBoard::Undo() {
  const int32_t square = moves_.back();
  moves_.pop_back();
  Remove(square);
  side_to_move_ ^= 1;
  key_ ^= ZobristKeys::BlackPlacedLast();
}

void StrongBoard::Forget(int32_t square) {
  for (int32_t side = 0; side < 2; ++side) {
    --counts_[side][threat_[side][square]];
    value_sums_[side] -= value_[side][square];
    value_[side][square] = 0;
    threat_[side][square] = kThreatNone;
  }
  ++counts_[0][kThreatNone];
  ++counts_[1][kThreatNone];
}

void StrongBoard::Refresh(int32_t square, int32_t direction) {
  const ShapeTables& tables = Tables();
  for (int32_t side = 0; side < 2; ++side) {
    std::array<uint8_t, 4>& shapes = shape_[side][square];
    if (direction < 0) {
      for (int32_t d = 0; d < 4; ++d) shapes[d] = tables.by_code[side][codes_[square][d]];
    } else {
      shapes[direction] = tables.by_code[side][codes_[square][direction]];
    }
    const SquareOutlook& outlook = OutlookOf(shapes);
    const uint8_t threat = outlook.threat;
    const int32_t value = outlook.value;
    --counts_[side][threat_[side][square]];
    ++counts_[side][threat];
    threat_[side][square] = threat;
    value_sums_[side] += value - value_[side][square];
    value_[side][square] = value;
  }
}

void StrongBoard::Place(int32_t square, uint8_t colour) {
  Forget(square);
  --counts_[0][kThreatNone];
  --counts_[1][kThreatNone];
  cells_[square] = colour;
  const int32_t x = SquareX(square);
  const int32_t y = SquareY(square);
  key_ ^= ZobristKeys::Stone(ColourOf(colour - 1), x, y);
  for (int32_t d = 0; d < 4; ++d) {
    const int32_t step = kDirections[d];
    for (int32_t k = 1; k <= 4; ++k) {
      const int32_t before = square - k * step;  // sees the stone k after it
      const int32_t after = square + k * step;   // sees it k before it
      if (cells_[before] == kEmptyCell) {
        codes_[before][d] = static_cast<uint16_t>(codes_[before][d] | (colour << (2 * (k + 3))));
        Refresh(before, d);
      } else if (cells_[before] != kWallCell) {
        codes_[before][d] = static_cast<uint16_t>(codes_[before][d] | (colour << (2 * (k + 3))));
      }
      if (cells_[after] == kEmptyCell) {
        codes_[after][d] = static_cast<uint16_t>(codes_[after][d] | (colour << (2 * (4 - k))));
        Refresh(after, d);
      } else if (cells_[after] != kWallCell) {
        codes_[after][d] = static_cast<uint16_t>(codes_[after][d] | (colour << (2 * (4 - k))));
      }
    }
  }
  for (int32_t dx = -2; dx <= 2; ++dx) {
    for (int32_t dy = -2; dy <= 2; ++dy) ++near_[square + dx * kStride + dy];
  }
}

void StrongBoard::Remove(int32_t square) {
  const uint8_t colour = cells_[square];
  cells_[square] = kEmptyCell;
  key_ ^= ZobristKeys::Stone(ColourOf(colour - 1), SquareX(square), SquareY(square));
  for (int32_t d = 0; d < 4; ++d) {
    const int32_t step = kDirections[d];
    for (int32_t k = 1; k <= 4; ++k) {
      const int32_t before = square - k * step;
      const int32_t after = square + k * step;
      if (cells_[before] != kWallCell) {
        codes_[before][d] = static_cast<uint16_t>(codes_[before][d] & ~(3 << (2 * (k + 3))));
        if (cells_[before] == kEmptyCell) Refresh(before, d);
      }
      if (cells_[after] != kWallCell) {
        codes_[after][d] = static_cast<uint16_t>(codes_[after][d] & ~(3 << (2 * (4 - k))));
        if (cells_[after] == kEmptyCell) Refresh(after, d);
      }
    }
  }
  // The square itself counts again: Refresh takes it from kThreatNone, where Place left it uncounted.
  ++counts_[0][kThreatNone];
  ++counts_[1][kThreatNone];
  Refresh(square);
  for (int32_t dx = -2; dx <= 2; ++dx) {
    for (int32_t dy = -2; dy <= 2; ++dy) --near_[square + dx * kStride + dy];
  }
}

void StrongBoard::NearSquares(std::vector<int32_t>& out) const {
  out.clear();
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t square = Square(x, kPlayFirst); square <= Square(x, kPlayLast); ++square) {
      if (near_[square] > 0 && cells_[square] == kEmptyCell) out.push_back(square);
    }
  }
  if (out.empty() && cells_[Square(10, 10)] == kEmptyCell) out.push_back(Square(10, 10));
}

void StrongBoard::SquaresWith(int32_t side, SquareThreat threat, std::vector<int32_t>& out) const {
  out.clear();
  if (counts_[side][threat] == 0) return;
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t square = Square(x, kPlayFirst); square <= Square(x, kPlayLast); ++square) {
      if (threat_[side][square] == threat && cells_[square] == kEmptyCell) out.push_back(square);
    }
  }
}

void StrongBoard::FiveSquaresAround(int32_t side, int32_t square, std::vector<int32_t>& out) const {
  out.clear();
  for (int32_t d = 0; d < 4; ++d) {
    for (int32_t k = -4; k <= 4; ++k) {
      const int32_t s = square + k * kDirections[d];
      if (cells_[s] == kEmptyCell && threat_[side][s] == kThreatFive &&
          std::find(out.begin(), out.end(), s) == out.end()) {
        out.push_back(s);
      }
    }
  }
}

int32_t Evaluate(const StrongBoard& board) {
  const int32_t mover = board.side_to_move();
  const int64_t own = board.value_sum(mover);
  const int64_t opponent = board.value_sum(mover ^ 1);
  const int64_t score = own - opponent * kEvalTable.opponent_sixteenths / 16 + kEvalTable.tempo;
  return static_cast<int32_t>(std::clamp<int64_t>(score, -kMostStrongEvaluation, kMostStrongEvaluation));
}

}  // namespace quintet
