#include "threats/search_position.h"

#include <bit>

#include "threats/threat_scan.h"

namespace quintet {
namespace {

// Cell codes in a line word, seen from one colour.
constexpr uint32_t kEmptyCode = 0;
constexpr uint32_t kOwnCode = 1;
constexpr uint32_t kOtherCode = 2;
constexpr uint32_t kBorderCode = 3;

constexpr int32_t kWalk = 4;             // the walk looks at P(1) to P(4)
constexpr uint32_t kWindowMask = 0xFFF;  // P(-1) to P(4), two bits each
constexpr int32_t kFiveLength = 5;

// A packed measurement: value in bits 0-3, kind in 4-5, count in 6-8, the colour index in bit 9.
constexpr uint16_t kValueMask = 0xF;
constexpr int32_t kKindShift = 4;
constexpr int32_t kCountShift = 6;
constexpr int32_t kColourShift = 9;

constexpr int32_t ValueOf(uint16_t run) { return run & kValueMask; }
constexpr int32_t KindOf(uint16_t run) { return (run >> kKindShift) & 3; }
constexpr int32_t CountOf(uint16_t run) { return (run >> kCountShift) & 7; }
constexpr int32_t ColourIndexOf(uint16_t run) { return (run >> kColourShift) & 1; }

/// MeasureRun over a window of codes (P(-1) in the low two bits, then P(0) to P(4)), packed; 0 for a run
/// that does not score. The walk reads P(k) only for k up to limit, as direction 3 does near line 0.
constexpr uint16_t MeasureWindow(uint32_t window, int32_t limit) {
  auto code = [window](int32_t k) { return (window >> (2 * (k + 1))) & 3U; };
  int32_t count = 1;
  int32_t far = 0;
  for (int32_t k = 1; k <= kWalk; ++k) {
    if (k > limit) continue;
    const uint32_t cell = code(k);
    if (cell == kOwnCode) {
      ++count;
      continue;
    }
    if (cell == kEmptyCode) {
      far = 1;
      continue;
    }
    if (cell == kBorderCode || code(k - 1) != kEmptyCode) {
      far = 0;
      break;
    }
  }
  const uint32_t before = code(-1);
  if (before == kOwnCode) return 0;  // not the run's first stone
  const bool near_open = before == kEmptyCode;
  if (!near_open && far == 0) return 0;  // blocked at both ends
  int32_t kind = 2;
  int32_t value = 2 * count + 1;
  if (near_open && far == 1) {
    kind = 3;
    value = 2 * count + 2;
  } else if (near_open) {
    kind = 1;
  }
  return static_cast<uint16_t>(value | (kind << kKindShift) | (count << kCountShift));
}

/// Every window's measurement, for each walk limit 0 to 4.
struct RunTable {
  std::array<std::array<uint16_t, kWindowMask + 1>, kWalk + 1> runs{};
};

constexpr RunTable BuildRunTable() {
  RunTable table;
  for (int32_t limit = 0; limit <= kWalk; ++limit) {
    for (uint32_t window = 0; window <= kWindowMask; ++window) {
      table.runs[static_cast<size_t>(limit)][window] = MeasureWindow(window, limit);
    }
  }
  return table;
}

constexpr RunTable kRunTable = BuildRunTable();

constexpr int32_t ColourIndex(int32_t colour) { return colour == WHITE ? 1 : 0; }

/// The code of a cell value for the colour of the given index.
constexpr uint32_t CodeOf(int32_t value, int32_t colour_index) {
  if (value == EMPTY) return kEmptyCode;
  if (value == BLACK) return colour_index == 0 ? kOwnCode : kOtherCode;
  if (value == WHITE) return colour_index == 1 ? kOwnCode : kOtherCode;
  return kBorderCode;
}

/// The line through (x, y) in the direction, and the cell's place along it.
constexpr int32_t LineOf(int32_t x, int32_t y, int32_t direction) {
  switch (direction) {
    case 0: return y;
    case 1: return x;
    case 2: return x - y + kGridSize - 1;
    default: return x + y;
  }
}

constexpr int32_t PlaceOf(int32_t x, int32_t y, int32_t direction) { return direction == 0 || direction == 2 ? x : y; }

/// Where a cell's code sits in its line word: place 0 starts at bit 2, so that P(-1) of place 0 fits.
constexpr int32_t ShiftOf(int32_t place) { return 2 * place + 2; }

}  // namespace

SearchPosition::SearchPosition(const Board& board) : board_(board) {
  for (int32_t x = 0; x < kGridSize; ++x) {
    for (int32_t y = 0; y < kGridSize; ++y) {
      const int32_t value = board_.at(x, y);
      for (int32_t d = 0; d < 4; ++d) {
        const int32_t line = LineOf(x, y, d);
        const int32_t shift = ShiftOf(PlaceOf(x, y, d));
        for (int32_t c = 0; c < 2; ++c) {
          lines_[static_cast<size_t>(c)][static_cast<size_t>(d)][static_cast<size_t>(line)] |=
              static_cast<uint64_t>(CodeOf(value, c)) << shift;
        }
      }
    }
  }
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      if (!IsStone(board_.at(x, y))) continue;
      const int32_t cell = x * kGridSize + y;
      for (int32_t d = 0; d < 4; ++d) {
        const uint16_t run = Measure(x, y, d);
        runs_[static_cast<size_t>(d)][static_cast<size_t>(cell)] = run;
        Count(cell, d, run, +1);
      }
    }
  }
}

void SearchPosition::Place(int32_t x, int32_t y, int32_t colour) {
  moves_.push_back(
      {static_cast<int16_t>(x), static_cast<int16_t>(y), board_.at(x, y), static_cast<uint32_t>(changes_.size())});
  SetCell(x, y, colour);
  RemeasureAround(x, y);
}

void SearchPosition::TakeBack() {
  const Move move = moves_.back();
  moves_.pop_back();
  SetCell(move.x, move.y, move.held);
  while (changes_.size() > move.first_change) {
    const RunChange change = changes_.back();
    changes_.pop_back();
    uint16_t& run = runs_[change.direction][static_cast<size_t>(change.cell)];
    Count(change.cell, change.direction, run, -1);
    Count(change.cell, change.direction, change.before, +1);
    run = change.before;
  }
}

int32_t SearchPosition::Severity(int32_t colour) const {
  const uint32_t present = values_present_[static_cast<size_t>(ColourIndex(colour))];
  return present == 0 ? 0 : static_cast<int32_t>(std::bit_width(present)) - 1;
}

void SearchPosition::ListThreats(int32_t colour, int32_t offset, ThreatList& list) const {
  list.clear();
  const int32_t severity = Severity(colour);
  if (severity == 0) return;  // runs of value 0 do not score and are never listed
  const int32_t other_value = severity + offset;
  const bool two_values = other_value != severity && other_value > 0 && other_value < kValues;

  const auto& cells_by_value = value_cells_[static_cast<size_t>(ColourIndex(colour))];
  for (int32_t word = 0; word < kBitWords; ++word) {
    uint64_t bits = 0;
    for (int32_t d = 0; d < 4; ++d) {
      bits |= cells_by_value[static_cast<size_t>(severity)][static_cast<size_t>(d)][static_cast<size_t>(word)];
      if (two_values) {
        bits |= cells_by_value[static_cast<size_t>(other_value)][static_cast<size_t>(d)][static_cast<size_t>(word)];
      }
    }
    // Cell numbers grow with x, then y: the scan's order of stones.
    while (bits != 0) {
      const int32_t cell = word * 64 + std::countr_zero(bits);
      bits &= bits - 1;
      const int32_t x = cell / kGridSize;
      const int32_t y = cell % kGridSize;
      for (int32_t d = 0; d < 4; ++d) {
        const uint16_t run = runs_[static_cast<size_t>(d)][static_cast<size_t>(cell)];
        const int32_t value = ValueOf(run);
        if (value == 0 || (value != severity && value != other_value)) continue;
        RecordThreatSquares(board_, x, y, d, CountOf(run), KindOf(run), list);
      }
    }
  }
}

bool SearchPosition::MakesFive(int32_t x, int32_t y) const {
  const int32_t colour = board_.at(x, y);
  for (const Direction& step : kDirections) {
    // A line that leaves the play area never comes back to it, so the first cell off it ends the run.
    auto holds_colour = [&](int32_t k) {
      const int32_t cx = x + k * step.dx;
      const int32_t cy = y + k * step.dy;
      return InPlayArea(cx, cy) && board_.at(cx, cy) == colour;
    };
    int32_t in_a_row = 1;
    for (int32_t k = 1; k < kFiveLength && holds_colour(k); ++k) ++in_a_row;
    for (int32_t k = 1; k < kFiveLength && holds_colour(-k); ++k) ++in_a_row;
    if (in_a_row >= kFiveLength) return true;
  }
  return false;
}

void SearchPosition::SetCell(int32_t x, int32_t y, int32_t value) {
  int32_t& cell = board_.at(x, y);
  for (int32_t d = 0; d < 4; ++d) {
    const int32_t line = LineOf(x, y, d);
    const int32_t shift = ShiftOf(PlaceOf(x, y, d));
    for (int32_t c = 0; c < 2; ++c) {
      const uint32_t change = CodeOf(cell, c) ^ CodeOf(value, c);
      lines_[static_cast<size_t>(c)][static_cast<size_t>(d)][static_cast<size_t>(line)] ^= static_cast<uint64_t>(change)
                                                                                           << shift;
    }
  }
  cell = value;
}

uint16_t SearchPosition::Measure(int32_t x, int32_t y, int32_t direction) const {
  const int32_t colour_index = ColourIndex(board_.at(x, y));
  const uint64_t line = lines_[static_cast<size_t>(colour_index)][static_cast<size_t>(direction)]
                              [static_cast<size_t>(LineOf(x, y, direction))];
  // The stone's window starts one place before it, at bit 2 * place.
  const auto window = static_cast<uint32_t>(line >> (2 * PlaceOf(x, y, direction))) & kWindowMask;
  // Toward x = 0 the walk in direction 3 never reads a cell on or before line 0.
  const int32_t limit = direction == 3 && x - 1 < kWalk ? x - 1 : kWalk;
  const uint16_t run = kRunTable.runs[static_cast<size_t>(limit)][window];
  return run == 0 ? run : static_cast<uint16_t>(run | (colour_index << kColourShift));
}

void SearchPosition::RemeasureAround(int32_t x, int32_t y) {
  for (int32_t d = 0; d < 4; ++d) {
    const Direction step = kDirections[static_cast<size_t>(d)];
    // The stones whose walk (P(-1) to P(4)) reaches (x, y): up to four before it, and the one after it.
    for (int32_t k = -kWalk; k <= 1; ++k) {
      const int32_t sx = x + k * step.dx;
      const int32_t sy = y + k * step.dy;
      if (!InPlayArea(sx, sy)) continue;
      const int32_t cell = sx * kGridSize + sy;
      Store(cell, d, IsStone(board_.at(sx, sy)) ? Measure(sx, sy, d) : uint16_t{0});
    }
  }
}

void SearchPosition::Store(int32_t cell, int32_t direction, uint16_t run) {
  uint16_t& held = runs_[static_cast<size_t>(direction)][static_cast<size_t>(cell)];
  if (held == run) return;
  changes_.push_back({static_cast<int16_t>(cell), static_cast<uint8_t>(direction), held});
  Count(cell, direction, held, -1);
  Count(cell, direction, run, +1);
  held = run;
}

void SearchPosition::Count(int32_t cell, int32_t direction, uint16_t run, int32_t change) {
  const int32_t value = ValueOf(run);
  if (value == 0) return;
  const auto colour_index = static_cast<size_t>(ColourIndexOf(run));
  int32_t& count = value_counts_[colour_index][static_cast<size_t>(value)];
  count += change;
  uint32_t& present = values_present_[colour_index];
  present = count > 0 ? present | (1U << value) : present & ~(1U << value);
  uint64_t& word = value_cells_[colour_index][static_cast<size_t>(value)][static_cast<size_t>(direction)]
                               [static_cast<size_t>(cell / 64)];
  const uint64_t bit = uint64_t{1} << (cell % 64);
  word = change > 0 ? word | bit : word & ~bit;
}

}  // namespace quintet
