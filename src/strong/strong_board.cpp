/*
 * Keeps, for each empty square and each side, the threat and value that the shape layer's 16-bit
 * pattern maps to, along with per-side counts of squares by threat and per-side sums of values. A
 * table built once maps every pattern to its packed outlook. Refresh rereads a square only when
 * its pattern changed, moving it between threat counts and adjusting the sum by the difference.
 * Place takes the stone's square out of all counts, updates the shape layer, then refreshes the
 * empty squares within four on its lines; Remove reverses this, and Evaluate weighs the two sums.
 */
#include "strong/strong_board.h"

#include <algorithm>

namespace quintet {
namespace {

/// A square's threat and value for one side, by its shapes.
struct SquareOutlook {
  int32_t value = 0;
  uint8_t threat = kThreatNone;
};

/// Every pattern's outlook packed in one word (the value above the threat's byte), so that the table is small.
std::vector<uint32_t> MakeOutlooks() {
  // One entry per 16-bit pattern; a pattern with any direction outside the line shapes stays 0,
  // which unpacks as value 0 and kThreatNone.
  std::vector<uint32_t> outlooks(size_t{1} << 16);
  for (uint32_t pattern = 0; pattern < outlooks.size(); ++pattern) {
    const auto shapes = static_cast<SquarePattern>(pattern);
    bool valid = true;  // every nibble a line shape: the patterns a square can have
    for (int32_t d = 0; d < 4; ++d) valid = valid && static_cast<int32_t>(ShapeIn(shapes, d)) < kLineShapeCount;
    if (!valid) continue;
    // The value is read back by an unsigned shift, so it must be non-negative and below 2^24; with
    // the table's numbers it is at most 4 × 2000 + 400.
    outlooks[pattern] = static_cast<uint32_t>(SquareValue(shapes)) << 8 | ThreatOf(CombinationOf(shapes));
  }
  return outlooks;
}

SquareOutlook OutlookOf(SquarePattern pattern) {
  static const std::vector<uint32_t> outlooks = MakeOutlooks();
  const uint32_t packed = outlooks[pattern];
  return {static_cast<int32_t>(packed >> 8), static_cast<uint8_t>(packed & 0xFF)};
}

}  // namespace

StrongBoard::StrongBoard() {
  // Every cell starts counted under kThreatNone, matching threat_'s zeroed entries, so each
  // square's first Refresh can take it from that count before adding its real threat.
  counts_[0][kThreatNone] = counts_[1][kThreatNone] = kBoardSide * kBoardSide;
  for (auto& side : patterns_) side.fill(kUnread);
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) Refresh(Square(x, y));
  }
}

// The stones go through Place, not Play, so they are not in moves_: Undo cannot take them back,
// stones() does not count them, and the side to move is set only afterwards.
StrongBoard::StrongBoard(const Board& board, int32_t side_to_move) : StrongBoard() {
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      const int32_t stone = board.at(x, y);
      if (stone == BLACK || stone == WHITE) Place(Square(x, y), ShapeBoard::SideOf(stone));
    }
  }
  side_to_move_ = side_to_move;
}

void StrongBoard::Play(int32_t square) {
  Place(square, side_to_move_);
  moves_.push_back(square);
  side_to_move_ ^= 1;
}

void StrongBoard::Undo() {
  const int32_t square = moves_.back();
  moves_.pop_back();
  Remove(square);
  side_to_move_ ^= 1;
}

void StrongBoard::Forget(int32_t square) {
  for (int32_t side = 0; side < 2; ++side) {
    // Once occupied, the square is counted under no threat; patterns_ becomes kUnread so that the
    // next Refresh rereads it.
    --counts_[side][threat_[side][square]];
    value_sums_[side] -= value_[side][square];
    value_[side][square] = 0;
    threat_[side][square] = kThreatNone;
    patterns_[side][square] = kUnread;
  }
}

void StrongBoard::Refresh(int32_t square) {
  for (int32_t side = 0; side < 2; ++side) {
    const SquarePattern pattern = shapes_.Pattern(square, side);
    // Skipped only when the pattern is unchanged and was read before; the decrement below relies
    // on the old threat being counted, as the constructor and Remove arrange.
    if (pattern == patterns_[side][square] && pattern != kUnread) continue;
    patterns_[side][square] = pattern;
    const SquareOutlook outlook = OutlookOf(pattern);
    --counts_[side][threat_[side][square]];
    ++counts_[side][outlook.threat];
    threat_[side][square] = outlook.threat;
    value_sums_[side] += outlook.value - value_[side][square];
    value_[side][square] = outlook.value;
  }
}

void StrongBoard::RefreshAround(int32_t square) {
  for (int32_t d = 0; d < 4; ++d) {
    // Any empty square up to four steps each way on the four lines may change shape, at most 32
    // squares; occupied squares are out of the counts and are skipped.
    for (int32_t k = -4; k <= 4; ++k) {
      if (k == 0) continue;
      const int32_t other = Along(square, d, k);
      if (other >= 0 && shapes_.IsEmpty(other)) Refresh(other);
    }
  }
}

void StrongBoard::AddNear(int32_t square, int32_t change) {
  const int32_t x = SquareX(square);
  const int32_t y = SquareY(square);
  for (int32_t nx = std::max(x - 2, kPlayFirst); nx <= std::min(x + 2, kPlayLast); ++nx) {
    for (int32_t ny = std::max(y - 2, kPlayFirst); ny <= std::min(y + 2, kPlayLast); ++ny) {
      near_[Square(nx, ny)] = static_cast<uint8_t>(near_[Square(nx, ny)] + change);
    }
  }
}

void StrongBoard::Place(int32_t square, int32_t side) {
  Forget(square);  // an occupied square counts nowhere
  shapes_.Place(square, side);
  // The neighbours are refreshed after the shape layer has the stone, so that they read their new
  // patterns.
  RefreshAround(square);
  AddNear(square, 1);
}

void StrongBoard::Remove(int32_t square) {
  shapes_.TakeBack(square);
  // The square counts again: Refresh moves it from kThreatNone, where Forget left its threat.
  ++counts_[0][kThreatNone];
  ++counts_[1][kThreatNone];
  Refresh(square);
  RefreshAround(square);
  AddNear(square, -1);
}

void StrongBoard::NearSquares(std::vector<int32_t>& out) const {
  out.clear();
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t square = Square(x, kPlayFirst); square <= Square(x, kPlayLast); ++square) {
      if (near_[square] > 0 && shapes_.IsEmpty(square)) out.push_back(square);
    }
  }
  // On an empty board, the centre square the levels open with (protocol 10,10).
  if (out.empty() && shapes_.IsEmpty(Square(11, 11))) out.push_back(Square(11, 11));
}

void StrongBoard::SquaresWith(int32_t side, SquareThreat threat, std::vector<int32_t>& out) const {
  out.clear();
  if (counts_[side][threat] == 0) return;
  // Each threat stands in one of the shape layer's sets; its list is shorter than the board.
  SquareSet set = SquareSet::kOpenThrees;
  if (threat == kThreatFive) set = SquareSet::kFives;
  if (threat == kThreatOpenFour) set = SquareSet::kDoubleFours;
  if (threat == kThreatFour || threat == kThreatFourThree) set = SquareSet::kFours;
  // kThreatNone has no set, so every empty square in the play area is checked.
  if (threat == kThreatNone) {
    for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
      for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
        if (shapes_.IsEmpty(Square(x, y)) && threat_[side][Square(x, y)] == kThreatNone) out.push_back(Square(x, y));
      }
    }
    return;
  }
  shapes_.Squares(side, set).ForEach([&](int32_t square) {
    // The set is filtered by the exact threat because one set serves several kinds, e.g. kFours
    // serves both kThreatFour and kThreatFourThree.
    if (threat_[side][square] == threat) out.push_back(square);
  });
}

void StrongBoard::FiveSquaresAround(int32_t side, int32_t square, std::vector<int32_t>& out) const {
  out.clear();
  for (int32_t d = 0; d < 4; ++d) {
    for (int32_t k = -4; k <= 4; ++k) {
      // k = 0 is the square itself on all four lines; std::find keeps it from being listed four
      // times.
      const int32_t s = Along(square, d, k);
      if (s >= 0 && shapes_.IsEmpty(s) && threat_[side][s] == kThreatFive &&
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
  // Example: own 1000, opponent 800 gives 1000 − 800 × 14 / 16 + 20 = 1000 − 700 + 20 = 320,
  // worked in 64 bits before clamping.
  const int64_t score = own - opponent * kEvalTable.opponent_sixteenths / 16 + kEvalTable.tempo;
  return static_cast<int32_t>(std::clamp<int64_t>(score, -kMostStrongEvaluation, kMostStrongEvaluation));
}

}  // namespace quintet
