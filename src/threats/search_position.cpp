#include "threats/search_position.h"

#include <algorithm>
#include <bit>

#include "board/zobrist.h"
#include "threats/threat_scan.h"

namespace quintet {
namespace {

// Cell codes in a line word.
constexpr uint32_t kEmptyCode = 0;
constexpr uint32_t kBlackCode = 1;
constexpr uint32_t kWhiteCode = 2;
constexpr uint32_t kBorderCode = 3;

constexpr int32_t kWalk = 4;             // the walk looks at P(1) to P(4)
constexpr uint32_t kWindowMask = 0xFFF;  // P(-1) to P(4), two bits each
constexpr int32_t kFiveLength = 5;
constexpr uint64_t kEvenBits = 0x5555555555555555ULL;  // the low bit of every cell
constexpr uint64_t kOddBits = ~kEvenBits;

// A packed measurement: value in bits 0-3, kind in 4-5, count in 6-8, bit 9 set for WHITE's runs; 0 for
// a run that does not score. The run table adds the five flag above those 16 bits.
constexpr uint16_t kValueMask = 0xF;
constexpr int32_t kKindShift = 4;
constexpr int32_t kCountShift = 6;
constexpr int32_t kColourShift = 9;
constexpr uint32_t kFiveFlag = 1U << 16;  // P(0) to P(4) all hold the stone's colour, scoring or not

constexpr int32_t ValueOf(uint16_t run) { return run & kValueMask; }
constexpr int32_t KindOf(uint16_t run) { return (run >> kKindShift) & 3; }
constexpr int32_t CountOf(uint16_t run) { return (run >> kCountShift) & 7; }
constexpr size_t ColourIndexOf(uint16_t run) { return (run >> kColourShift) & 1U; }

/// MeasureRun over a window of codes (P(-1) in the low two bits, then P(0) to P(4)) for the colour of the
/// stone at P(0), packed, with the five flag; 0 when P(0) holds no stone. The walk reads P(k) only for k
/// up to limit, as direction 3 does near line 0.
constexpr uint32_t MeasureWindow(uint32_t window, int32_t limit) {
  auto code = [window](int32_t k) { return (window >> (2 * (k + 1))) & 3U; };
  const uint32_t own = code(0);
  if (own != kBlackCode && own != kWhiteCode) return 0;
  int32_t count = 1;
  int32_t far = 0;
  for (int32_t k = 1; k <= kWalk; ++k) {
    if (k > limit) continue;
    const uint32_t cell = code(k);
    if (cell == own) {
      ++count;
      continue;
    }
    if (cell == kEmptyCode) {
      far = 1;
      continue;
    }
    // An opponent's stone straight after an empty square does not stop the walk; one after anything else does.
    if (cell == kBorderCode || code(k - 1) != kEmptyCode) {
      far = 0;
      break;
    }
  }
  const bool five = code(1) == own && code(2) == own && code(3) == own && code(4) == own;
  const uint32_t flags = five ? kFiveFlag : 0;
  const uint32_t before = code(-1);
  if (before == own) return flags;  // not the run's first stone
  const bool near_open = before == kEmptyCode;
  if (!near_open && far == 0) return flags;  // blocked at both ends
  int32_t kind = 2;
  int32_t value = 2 * count + 1;
  if (near_open && far == 1) {
    kind = 3;
    value = 2 * count + 2;
  } else if (near_open) {
    kind = 1;
  }
  const int32_t white = own == kWhiteCode ? 1 : 0;
  return static_cast<uint32_t>(value | (kind << kKindShift) | (count << kCountShift) | (white << kColourShift)) | flags;
}

/// Every window's measurement, for each walk limit 0 to 4.
struct RunTable {
  std::array<std::array<uint32_t, kWindowMask + 1>, kWalk + 1> runs{};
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

constexpr int32_t kCells = kGridSize * kGridSize;
constexpr int32_t kLines = 2 * kGridSize - 1;
// Cell number steps along each direction: x is worth kGridSize, y one.
constexpr std::array<int32_t, 4> kCellSteps{kGridSize, 1, kGridSize + 1, 1 - kGridSize};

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

/// Where a cell's code sits in its line word: place 0 starts at bit 2, so that P(-1) of place 0 fits and
/// a stone's window starts at bit 2 * place.
constexpr int32_t ShiftOf(int32_t place) { return 2 * place + 2; }

/// Which line and place each cell has in each direction, and where each line crosses the play area.
struct LineGeometry {
  std::array<std::array<uint8_t, 4>, kCells> line{};
  std::array<std::array<uint8_t, 4>, kCells> place{};
  std::array<std::array<int8_t, kLines>, 4> first_play{};  // first and last place in the play area
  std::array<std::array<int8_t, kLines>, 4> last_play{};
  std::array<std::array<uint64_t, kLines>, 4> play_bits{};  // the low bit of every play-area cell
};

constexpr LineGeometry BuildLineGeometry() {
  LineGeometry geometry;
  for (auto& firsts : geometry.first_play) firsts.fill(kGridSize);
  for (auto& lasts : geometry.last_play) lasts.fill(-1);
  for (int32_t x = 0; x < kGridSize; ++x) {
    for (int32_t y = 0; y < kGridSize; ++y) {
      const auto cell = static_cast<size_t>(x * kGridSize + y);
      for (int32_t d = 0; d < 4; ++d) {
        const int32_t line = LineOf(x, y, d);
        const int32_t place = PlaceOf(x, y, d);
        geometry.line[cell][static_cast<size_t>(d)] = static_cast<uint8_t>(line);
        geometry.place[cell][static_cast<size_t>(d)] = static_cast<uint8_t>(place);
        if (!InPlayArea(x, y)) continue;
        auto& first = geometry.first_play[static_cast<size_t>(d)][static_cast<size_t>(line)];
        auto& last = geometry.last_play[static_cast<size_t>(d)][static_cast<size_t>(line)];
        if (place < first) first = static_cast<int8_t>(place);
        if (place > last) last = static_cast<int8_t>(place);
        geometry.play_bits[static_cast<size_t>(d)][static_cast<size_t>(line)] |= uint64_t{1} << ShiftOf(place);
      }
    }
  }
  return geometry;
}

constexpr LineGeometry kGeometry = BuildLineGeometry();

/// For each place, the cells of its line whose walk reaches it: four places before it to one after it.
struct ReachMasks {
  std::array<uint64_t, kGridSize> bits{};
};

constexpr ReachMasks BuildReachMasks() {
  ReachMasks masks;
  for (int32_t place = 0; place < kGridSize; ++place) {
    const int32_t lowest_bit = std::max(0, ShiftOf(place - kWalk));
    masks.bits[static_cast<size_t>(place)] =
        ((uint64_t{2} << ShiftOf(place + 1)) - 1) & ~((uint64_t{1} << lowest_bit) - 1);
  }
  return masks;
}

constexpr ReachMasks kReach = BuildReachMasks();

/// For each cell and direction, the play-area cells of its line whose walk reaches it (one load where a
/// change of the cell finds the stones to re-measure), and those of them that need no re-measuring when
/// their stone follows one of its own colour: all but the one after the cell, whose P(-1) is the cell,
/// and the one four before it, which tells a five that starts further back.
/// With them, in the same place so that a change of the cell reads one entry, its line and place.
struct CellReach {
  struct Entry {
    uint64_t stones;
    uint64_t skipped_when_following;
    uint32_t line;
    int32_t place;
  };
  std::array<std::array<Entry, 4>, kCells> at{};
};

constexpr CellReach BuildCellReach() {
  CellReach reach;
  for (size_t cell = 0; cell < static_cast<size_t>(kCells); ++cell) {
    for (size_t d = 0; d < 4; ++d) {
      const int32_t place = kGeometry.place[cell][d];
      const uint64_t stones = kGeometry.play_bits[d][kGeometry.line[cell][d]] & kReach.bits[static_cast<size_t>(place)];
      uint64_t always = uint64_t{1} << ShiftOf(place + 1);
      if (place >= kWalk) always |= uint64_t{1} << ShiftOf(place - kWalk);
      reach.at[cell][d] = {stones, stones & ~always, kGeometry.line[cell][d], place};
    }
  }
  return reach;
}

constexpr CellReach kCellReach = BuildCellReach();

/// The code of what a cell holds.
constexpr uint32_t CodeOf(int32_t value) {
  if (value == EMPTY) return kEmptyCode;
  if (value == BLACK) return kBlackCode;
  if (value == WHITE) return kWhiteCode;
  return kBorderCode;
}

}  // namespace

SearchPosition::SearchPosition(const Board& board) : board_(board), key_(ZobristKeys::OfBoard(board)) {
  moves_.reserve(64);
  change_end_ = changes_.data();
  word_change_end_ = word_changes_.data();
  ReserveChanges();
  for (int32_t cell = 0; cell < kCells; ++cell) {
    if (board_.cells[static_cast<size_t>(cell)] == EMPTY) continue;  // code 0 already
    for (size_t d = 0; d < 4; ++d) {
      lines_[d][kGeometry.line[static_cast<size_t>(cell)][d]] |=
          static_cast<uint64_t>(CodeOf(board_.cells[static_cast<size_t>(cell)]))
          << ShiftOf(kGeometry.place[static_cast<size_t>(cell)][d]);
    }
  }
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      const int32_t cell = x * kGridSize + y;
      if (!IsStone(board_.cells[static_cast<size_t>(cell)])) continue;  // an empty cell starts no run
      for (int32_t d = 0; d < 4; ++d) {
        const auto place = kGeometry.place[static_cast<size_t>(cell)][static_cast<size_t>(d)];
        const uint64_t line =
            lines_[static_cast<size_t>(d)][kGeometry.line[static_cast<size_t>(cell)][static_cast<size_t>(d)]];
        const int32_t limit = d == 3 && x - 1 < kWalk ? x - 1 : kWalk;
        const auto run =
            static_cast<uint16_t>(kRunTable.runs[static_cast<size_t>(limit)][(line >> (2 * place)) & kWindowMask]);
        runs_[static_cast<size_t>(cell)][static_cast<size_t>(d)] = run;
        WordChange* unkept = nullptr;
        Count<false>(cell, d, run, unkept);
      }
    }
  }
}

SearchPosition::SearchPosition(const SearchPosition& other)
    : board_(other.board_),
      key_(other.key_),
      lines_(other.lines_),
      runs_(other.runs_),
      counts_(other.counts_),
      value_runs_(other.value_runs_),
      value_words_(other.value_words_) {
  // Nothing to take back: the records of other point into other's words.
  moves_.reserve(64);
  change_end_ = changes_.data();
  word_change_end_ = word_changes_.data();
  ReserveChanges();
}

void SearchPosition::Store(int32_t cell, int32_t direction, uint16_t run, ChangeEnds& ends) {
  uint16_t& held = runs_[static_cast<size_t>(cell)][static_cast<size_t>(direction)];
  if (held == run) return;
  *ends.runs++ = {static_cast<int16_t>(cell), static_cast<uint8_t>(direction), held};
  Uncount(cell, direction, held, ends.words);
  Count<true>(cell, direction, run, ends.words);
  held = run;
}

template <bool kKept>
void SearchPosition::Count(int32_t cell, int32_t direction, uint16_t run, WordChange*& kept) {
  const auto value = static_cast<size_t>(ValueOf(run));
  if (value == 0) return;
  const size_t colour_index = ColourIndexOf(run);
  ++counts_.values[colour_index][value];
  counts_.present[colour_index] |= 1U << value;
  if (value < kFirstMarkedValue) return;
  const auto slot = static_cast<uint32_t>(cell * 4 + direction);
  uint64_t& word = value_runs_[colour_index][value][slot / 64];
  if constexpr (kKept) *kept++ = {&word, word};
  word |= uint64_t{1} << (slot % 64);
  // The word's bit is mostly set already; kept only when it changes.
  uint64_t& words = value_words_[colour_index][value];
  const uint64_t word_bit = uint64_t{1} << (slot / 64);
  if ((words & word_bit) == 0) {
    if constexpr (kKept) *kept++ = {&words, words};
    words |= word_bit;
  }
}

void SearchPosition::Uncount(int32_t cell, int32_t direction, uint16_t run, WordChange*& kept) {
  const auto value = static_cast<size_t>(ValueOf(run));
  if (value == 0) return;
  const size_t colour_index = ColourIndexOf(run);
  if (--counts_.values[colour_index][value] == 0) counts_.present[colour_index] &= ~(1U << value);
  if (value < kFirstMarkedValue) return;
  const auto slot = static_cast<uint32_t>(cell * 4 + direction);
  uint64_t& word = value_runs_[colour_index][value][slot / 64];
  *kept++ = {&word, word};
  word &= ~(uint64_t{1} << (slot % 64));
  if (word == 0) {
    uint64_t& words = value_words_[colour_index][value];
    *kept++ = {&words, words};
    words &= ~(uint64_t{1} << (slot / 64));
  }
}

void SearchPosition::GrowChanges() {
  static_assert(kMostChanges == 4 * (kWalk + 2));
  const auto changes = static_cast<size_t>(change_end_ - changes_.data());
  if (changes_.size() < changes + kMostChanges) {
    changes_.resize(2 * changes_.size() + kMostChanges);
    change_end_ = changes_.data() + changes;
  }
  const auto word_changes = static_cast<size_t>(word_change_end_ - word_changes_.data());
  if (word_changes_.size() < word_changes + 4 * kMostChanges) {
    word_changes_.resize(2 * word_changes_.size() + 4 * kMostChanges);
    word_change_end_ = word_changes_.data() + word_changes;
  }
}

void SearchPosition::Place(int32_t x, int32_t y, int32_t colour) {
  const int32_t cell = x * kGridSize + y;
  ReserveChanges();
  const uint64_t code_change = colour == WHITE ? kWhiteCode : kBlackCode;  // the square is empty: code 0
  moves_.push_back({cell, static_cast<uint32_t>(change_end_ - changes_.data()),
                    static_cast<uint32_t>(word_change_end_ - word_changes_.data()), false, code_change, key_, counts_});
  key_ ^= ZobristKeys::OfStone(colour, cell);
  board_.cells[static_cast<size_t>(cell)] = colour;
  // The ends in locals while the words are written: a store through a pointer might otherwise be taken to
  // change the member pointers, and they would be read back after each one.
  ChangeEnds ends{change_end_, word_change_end_};
  // A five through the square starts at one of the four stones before it, or at the stone itself; the
  // measured ones show it (see MeasureAround).
  uint32_t five_flags = 0;
  auto store = [this, &five_flags, &ends](int32_t stone, int32_t direction, uint32_t measured, int32_t offset) {
    five_flags |= offset <= 0 ? measured : 0;
    Store(stone, direction, static_cast<uint16_t>(measured), ends);
  };
  MeasureAround<0, true>(cell, code_change, store);
  MeasureAround<1, true>(cell, code_change, store);
  MeasureAround<2, true>(cell, code_change, store);
  MeasureAround<3, true>(cell, code_change, store);
  change_end_ = ends.runs;
  word_change_end_ = ends.words;
  moves_.back().five = (five_flags & kFiveFlag) != 0;
}

bool SearchPosition::TryLeaf(int32_t x, int32_t y, int32_t colour, int32_t& black_severity, int32_t& white_severity) {
  const int32_t cell = x * kGridSize + y;
  const uint64_t code_change = colour == WHITE ? kWhiteCode : kBlackCode;  // the square is empty: code 0
  // Per colour, how many runs of each value the move changes (five bits a value: at most 24 runs change),
  // and the highest value a changed run takes.
  constexpr int32_t kLostBits = 5;
  static_assert(4 * (kWalk + 2) < (1 << kLostBits) && kValues * kLostBits <= 64);
  std::array<uint64_t, 2> lost{};
  std::array<int32_t, 2> gained_top{};
  // A five through the square starts at one of the four stones before it, or at the stone itself; the
  // measured ones show it (see MeasureAround).
  uint32_t five_flags = 0;
  auto note = [&](int32_t stone, int32_t direction, uint32_t measured, int32_t offset) {
    five_flags |= offset <= 0 ? measured : 0;
    const auto run = static_cast<uint16_t>(measured);
    const uint16_t before = runs_[static_cast<size_t>(stone)][static_cast<size_t>(direction)];
    if (before == run) return;
    lost[ColourIndexOf(before)] += uint64_t{1} << (kLostBits * ValueOf(before));
    int32_t& top = gained_top[ColourIndexOf(run)];
    top = std::max(top, ValueOf(run));
  };
  MeasureAround<0, false>(cell, code_change, note);
  MeasureAround<1, false>(cell, code_change, note);
  MeasureAround<2, false>(cell, code_change, note);
  MeasureAround<3, false>(cell, code_change, note);
  if ((five_flags & kFiveFlag) != 0) return true;

  // A value at or below the highest gained one keeps a run; one above it keeps a run unless the move
  // changed every run of that value.
  auto severity = [&](size_t colour_index) {
    const int32_t gained = gained_top[colour_index];
    uint32_t present = counts_.present[colour_index];
    while (present != 0) {
      const int32_t value = static_cast<int32_t>(std::bit_width(present)) - 1;
      if (value <= gained) break;
      const auto changed = static_cast<int32_t>((lost[colour_index] >> (kLostBits * value)) & ((1U << kLostBits) - 1));
      if (counts_.values[colour_index][static_cast<size_t>(value)] > changed) return value;
      present &= ~(1U << value);
    }
    return gained;
  };
  black_severity = severity(0);
  white_severity = severity(1);
  return false;
}

void SearchPosition::TakeBack() {
  const Move& move = moves_.back();
  const auto cell = static_cast<size_t>(move.cell);
  for (size_t d = 0; d < 4; ++d) {
    lines_[d][kGeometry.line[cell][d]] ^= move.code_change << ShiftOf(kGeometry.place[cell][d]);
  }
  board_.cells[cell] = EMPTY;
  key_ = move.key_before;
  const RunChange* const first_change = changes_.data() + move.first_change;
  while (change_end_ != first_change) {
    const RunChange& undone = *--change_end_;
    runs_[static_cast<size_t>(undone.cell)][undone.direction] = undone.before;
  }
  // Latest first, so that a word changed twice gets its first contents back.
  const WordChange* const first_word_change = word_changes_.data() + move.first_word_change;
  while (word_change_end_ != first_word_change) {
    const WordChange& undone = *--word_change_end_;
    *undone.word = undone.before;
  }
  counts_ = move.counts_before;
  moves_.pop_back();
}

template <typename Listed>
void SearchPosition::ForEachListed(int32_t colour, int32_t offset, Listed&& listed) const {
  const int32_t severity = Severity(colour);
  if (severity == 0) return;  // runs of value 0 do not score and are never listed
  int32_t other_value = severity + offset;
  if (other_value <= 0 || other_value >= kValues) other_value = severity;

  if (std::min(severity, other_value) < kFirstMarkedValue) {
    ForEachListedByStones(colour, severity, other_value, listed);
    return;
  }
  const size_t colour_index = colour == WHITE ? 1 : 0;
  const SlotBits& listed_runs = value_runs_[colour_index][static_cast<size_t>(severity)];
  const SlotBits& other_runs = value_runs_[colour_index][static_cast<size_t>(other_value)];
  uint64_t words = value_words_[colour_index][static_cast<size_t>(severity)] |
                   value_words_[colour_index][static_cast<size_t>(other_value)];
  while (words != 0) {
    const auto word = static_cast<size_t>(std::countr_zero(words));
    words &= words - 1;
    uint64_t bits = listed_runs[word] | other_runs[word];
    // Run bits grow with x, then y, then direction: the scan's order.
    while (bits != 0) {
      const int32_t slot = static_cast<int32_t>(word * 64) + std::countr_zero(bits);
      bits &= bits - 1;
      const int32_t cell = slot / 4;
      const int32_t d = slot % 4;
      ListRun(cell, d, runs_[static_cast<size_t>(cell)][static_cast<size_t>(d)], listed);
    }
  }
}

template <typename Listed>
void SearchPosition::ForEachListedByStones(int32_t colour, int32_t value, int32_t other_value, Listed&& listed) const {
  const uint64_t pattern = (colour == WHITE ? kWhiteCode : kBlackCode) * kEvenBits;
  // The lines of direction 1 hold the cells of one x each, by y: stones by x then y, the scan's order.
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    const uint64_t same = ~(lines_[1][static_cast<size_t>(x)] ^ pattern);
    uint64_t stones = same & (same >> 1) & kGeometry.play_bits[1][static_cast<size_t>(x)];
    while (stones != 0) {
      const int32_t y = std::countr_zero(stones) / 2 - 1;
      stones &= stones - 1;
      const int32_t cell = x * kGridSize + y;
      for (int32_t d = 0; d < 4; ++d) {
        const uint16_t run = runs_[static_cast<size_t>(cell)][static_cast<size_t>(d)];
        if (ValueOf(run) == value || ValueOf(run) == other_value) ListRun(cell, d, run, listed);
      }
    }
  }
}

void SearchPosition::ListThreats(int32_t colour, int32_t offset, ThreatList& list) const {
  list.clear();
  ForEachListed(colour, offset, [&list](int32_t cell, int32_t kind) {
    list.push_back({cell / kGridSize, cell % kGridSize, kind, 0, 0, 0});
  });
}

size_t SearchPosition::ListThreatCells(int32_t colour, int32_t offset, uint16_t* cells) const {
  uint16_t* next = cells;
  ForEachListed(colour, offset, [&next](int32_t cell, int32_t) { *next++ = static_cast<uint16_t>(cell); });
  return static_cast<size_t>(next - cells);
}

std::array<size_t, 2> SearchPosition::ListThreatCellsOfBoth(int32_t offset, uint16_t* black_cells,
                                                            uint16_t* white_cells) const {
  uint16_t* next_black = black_cells;
  ForEachListed(BLACK, offset, [&next_black](int32_t cell, int32_t) { *next_black++ = static_cast<uint16_t>(cell); });
  uint16_t* next_white = white_cells;
  ForEachListed(WHITE, offset, [&next_white](int32_t cell, int32_t) { *next_white++ = static_cast<uint16_t>(cell); });
  return {static_cast<size_t>(next_black - black_cells), static_cast<size_t>(next_white - white_cells)};
}

bool SearchPosition::FiveOnLines(int32_t x, int32_t y) const {
  const auto cell = static_cast<size_t>(x * kGridSize + y);
  const uint64_t pattern = CodeOf(board_.cells[cell]) * kEvenBits;
  for (size_t d = 0; d < 4; ++d) {
    const size_t line = kGeometry.line[cell][d];
    const uint64_t same = ~(lines_[d][line] ^ pattern);
    // The low bit of every play-area cell that holds the colour.
    const uint64_t held = same & (same >> 1) & kGeometry.play_bits[d][line];
    const int32_t shift = ShiftOf(kGeometry.place[cell][d]);
    // With the high bits filled in, each held cell next to the run adds two to the run of ones.
    const int32_t after = std::countr_one((held >> (shift + 2)) | kOddBits) / 2;
    const int32_t before = std::countl_one((held | kOddBits) << (64 - shift)) / 2;
    if (1 + before + after >= kFiveLength) return true;
  }
  return false;
}

template <int32_t kDirection, bool kKeep, typename Measured>
void SearchPosition::MeasureAround(int32_t cell, uint64_t code_change, Measured&& measured) {
  constexpr auto d = static_cast<size_t>(kDirection);
  const CellReach::Entry& reach = kCellReach.at[static_cast<size_t>(cell)][d];
  const size_t line = reach.line;
  const int32_t place = reach.place;
  const uint64_t word = lines_[d][line] ^ (code_change << ShiftOf(place));
  if constexpr (kKeep) lines_[d][line] = word;
  // The stones whose walk (P(-1) to P(4)) reaches the cell: up to four places before it and one after
  // it; each stone marked by the low bit of its code.
  uint64_t stones = (word ^ (word >> 1)) & kEvenBits & reach.stones;
  // A stone that follows one of its own colour starts no run: its measurement stays 0 unless its P(-1) is
  // the cell. Only its five flag is lost, and a five through the cell is still seen at the first stone of
  // the cell's run or, when that lies further back, at the stone four before the cell.
  const uint64_t same = ~(word ^ (word << 2));
  stones &= ~(same & (same >> 1) & reach.skipped_when_following);
  while (stones != 0) {
    const int32_t bit = std::countr_zero(stones);
    stones &= stones - 1;
    const auto stone_place = static_cast<int32_t>(static_cast<uint32_t>(bit) / 2 - 1);
    size_t limit = kWalk;
    if constexpr (kDirection == 3) {
      // Toward x = 0 the walk in direction 3 never reads a cell on or before line 0; x is line - place.
      const int32_t x = static_cast<int32_t>(line) - stone_place;
      if (x - 1 < kWalk) limit = static_cast<size_t>(x - 1);
    }
    measured(cell + (stone_place - place) * kCellSteps[d], kDirection,
             kRunTable.runs[limit][(word >> (bit - 2)) & kWindowMask], stone_place - place);
  }
}

template <typename Listed>
void SearchPosition::ListRun(int32_t cell, int32_t direction, uint16_t run, Listed&& listed) const {
  const auto d = static_cast<size_t>(direction);
  const int32_t place = kGeometry.place[static_cast<size_t>(cell)][d];
  // P(0) in the low two bits.
  const uint64_t cells = lines_[d][kGeometry.line[static_cast<size_t>(cell)][d]] >> ShiftOf(place);
  const int32_t length = CountOf(run);
  const int32_t kind = KindOf(run);
  const int32_t step = kCellSteps[d];
  auto square_at = [&](int32_t k, int32_t listed_kind) { listed(cell + k * step, listed_kind); };
  auto empty_at = [cells](int32_t k) { return ((cells >> (2 * k)) & 3U) == kEmptyCode; };

  // As FindGap: the last empty square among P(0) to P(length - 1), as its place minus length.
  const uint64_t empties = ~(cells | (cells >> 1)) & kEvenBits & ((uint64_t{1} << (2 * length)) - 1);
  const int32_t gap = empties == 0 ? 0 : (63 - std::countl_zero(empties)) / 2 - length;
  // As RecordThreatSquares.
  if (gap == 0) {
    if (kind == 1 || kind == 3) square_at(-1, END_SQUARE);
    if (kind == 2 || kind == 3) square_at(length, END_SQUARE);
  } else if (kind == 1) {
    square_at(length + gap, GAP_SQUARE);
    square_at(-1, END_SQUARE);
  } else {
    if (kind == 3) square_at(-1, END_SQUARE);
    if (empty_at(length + 1)) square_at(length + 1, END_SQUARE);
    square_at(length + gap, GAP_SQUARE);
  }
}

}  // namespace quintet
