/*
 * Builds, on first use, tables that map a 16-bit line key to the shape a stone of each side makes
 * on that line, and a 16-bit four-line pattern to its combination, square sets and five squares.
 * LineClassifier rates side-relative nine-cell lines from their five-cell windows. When a line has
 * no four or five, it rates it from the best line one more stone reaches, caching every result.
 * Lines() feeds the classifier every key for both sides, Patterns() reads four of those shapes per
 * pattern, and the exported functions are plain lookups into both tables.
 */
#include "shapes/line_shape.h"

#include <algorithm>
#include <vector>

namespace quintet {
namespace {

// A line as the classifier sees it: nine cells, the square in the middle holding the side's stone.
constexpr int32_t kSpan = 2 * kLineReach + 1;
constexpr int32_t kMiddle = kLineReach;
constexpr uint8_t kOpen = 0;
constexpr uint8_t kMine = 1;
constexpr uint8_t kBlocked = 2;
constexpr int32_t kLines = 6561;  // 3 to the 8th: the eight cells around the middle

// Reads the eight cells other than the middle as base-3 digits, cell 0 lowest and cell 8 highest.
// The middle always holds the side's stone, so it is skipped. The largest index, all eight
// blocked, is 6560, which stays below kLines.
int32_t LineIndex(const std::array<uint8_t, kSpan>& cells) {
  int32_t index = 0;
  for (int32_t i = kSpan - 1; i >= 0; --i) {
    if (i != kMiddle) index = index * 3 + cells[static_cast<size_t>(i)];
  }
  return index;
}

/// Shapes of every nine-cell line, worked out once from the windows through the middle, each needing the
/// shapes of the lines with one more of the side's stones.
class LineClassifier {
 public:
  LineClassifier() : shapes_(kLines, kUnknown) {}

  LineShape Classify(std::array<uint8_t, kSpan> cells) {
    // The entry is held by reference while Work recurses. The recursion only writes entries of
    // lines with more stones, in a vector that never resizes, so the reference stays valid for the
    // store below.
    uint8_t& known = shapes_[static_cast<size_t>(LineIndex(cells))];
    if (known != kUnknown) return static_cast<LineShape>(known);
    const LineShape shape = Work(cells);
    known = static_cast<uint8_t>(shape);
    return shape;
  }

 private:
  static constexpr uint8_t kUnknown = 255;

  // Each of the five windows covers the middle. An unblocked window with five of mine is a five;
  // one with four has a single open cell, a five square. Example: mine on cells 4 to 7 with the
  // rest open gives four-stone windows starting at 3 and 4 and five squares 3 and 8, so kOpenFour.
  // With cell 8 blocked, only square 3 is left and the shape is kFour.
  LineShape Work(std::array<uint8_t, kSpan>& cells) {
    bool any_window = false;
    int32_t five_squares = 0;
    int32_t first_five_square = -1;
    for (int32_t start = 0; start + 5 <= kSpan; ++start) {
      int32_t mine = 0;
      int32_t open_at = -1;
      bool blocked = false;
      for (int32_t i = start; i < start + 5; ++i) {
        const uint8_t cell = cells[static_cast<size_t>(i)];
        if (cell == kBlocked) blocked = true;
        if (cell == kMine) ++mine;
        if (cell == kOpen) open_at = i;
      }
      if (blocked) continue;
      any_window = true;
      if (mine == 5) return LineShape::kFive;
      // Only a repeat of the first five square is skipped. A later repeat of another square can
      // only raise a count that is already two or more, so the tests below still mean distinct
      // squares.
      if (mine == 4 && open_at != first_five_square) {
        if (first_five_square < 0) first_five_square = open_at;
        ++five_squares;
      }
    }
    if (five_squares >= 2) return LineShape::kOpenFour;
    if (five_squares == 1) return LineShape::kFour;
    if (!any_window) return LineShape::kNone;
    LineShape best = LineShape::kNone;
    // Each open cell in turn gets one more stone of mine and is restored afterwards. The best
    // shape reached through the cache is taken one step down, and anything weaker than a three
    // becomes a one. Every recursive line has one more stone, so the recursion ends after at most
    // eight levels.
    for (int32_t i = 0; i < kSpan; ++i) {
      if (cells[static_cast<size_t>(i)] != kOpen) continue;
      cells[static_cast<size_t>(i)] = kMine;
      best = std::max(best, Classify(cells));
      cells[static_cast<size_t>(i)] = kOpen;
    }
    switch (best) {
      case LineShape::kOpenFour: return LineShape::kOpenThree;
      case LineShape::kFour: return LineShape::kThree;
      case LineShape::kOpenThree: return LineShape::kOpenTwo;
      case LineShape::kThree: return LineShape::kTwo;
      default: return LineShape::kOne;
    }
  }

  std::vector<uint8_t> shapes_;
};

// An empty code becomes open, and the side's own code (side plus one: 1 for Black, 2 for White)
// becomes mine. The other side's stone and a wall both become blocked.
std::array<uint8_t, kSpan> CellsOf(int32_t side, uint32_t key) {
  std::array<uint8_t, kSpan> cells{};
  cells[kMiddle] = kMine;
  for (int32_t offset = -kLineReach; offset <= kLineReach; ++offset) {
    if (offset == 0) continue;
    const uint32_t code = (key >> (2 * LineSlot(offset))) & 3u;
    cells[static_cast<size_t>(kMiddle + offset)] = code == kLineEmpty                        ? kOpen
                                                   : code == static_cast<uint32_t>(side) + 1 ? kMine
                                                                                             : kBlocked;
  }
  return cells;
}

struct LineTables {
  std::array<std::array<LineShape, kLineKeys>, 2> shapes{};
  std::array<std::array<uint8_t, kLineKeys>, 2> three_window_empties{};
  std::array<uint8_t, kLineKeys> pairs{};
};

// The static is initialised once on the first call and kept for the process. One classifier serves
// both sides, because its cells are side-relative and many keys share a line index.
const LineTables& Lines() {
  static const LineTables* const tables = [] {
    auto* built = new LineTables;
    LineClassifier classifier;
    for (int32_t side = 0; side < 2; ++side) {
      for (uint32_t key = 0; key < static_cast<uint32_t>(kLineKeys); ++key) {
        const std::array<uint8_t, kSpan> cells = CellsOf(side, key);
        built->shapes[static_cast<size_t>(side)][key] = classifier.Classify(cells);
        uint8_t empties = 0;
        // A window with no blocked cell and four of mine has one open cell, and that cell is
        // recorded by its key slot. i is never the middle there, since the middle holds a stone.
        for (int32_t start = 0; start + 5 <= kSpan; ++start) {
          int32_t mine = 0;
          bool blocked = false;
          for (int32_t i = start; i < start + 5; ++i) {
            mine += cells[static_cast<size_t>(i)] == kMine;
            blocked = blocked || cells[static_cast<size_t>(i)] == kBlocked;
          }
          if (blocked || mine != 4) continue;  // the middle's stone and three more
          for (int32_t i = start; i < start + 5; ++i) {
            if (cells[static_cast<size_t>(i)] == kOpen) empties |= static_cast<uint8_t>(1u << LineSlot(i - kMiddle));
          }
        }
        built->three_window_empties[static_cast<size_t>(side)][key] = empties;
      }
    }
    for (size_t key = 0; key < static_cast<size_t>(kLineKeys); ++key) {
      built->pairs[key] = static_cast<uint8_t>(static_cast<uint32_t>(built->shapes[0][key]) |
                                               static_cast<uint32_t>(built->shapes[1][key]) << 4);
    }
    return built;
  }();
  return *tables;
}

struct PatternTables {
  std::array<Combination, kLineKeys> combinations{};
  std::array<uint8_t, kLineKeys> sets{};
  std::array<uint8_t, kLineKeys> five_squares{};
};

// Covers all 65,536 values of a 16-bit pattern; kLineKeys doubles as that count. A nibble above 8
// names no shape, so it is left out of the counts, and FiveSquaresOf gives it 0.
const PatternTables& Patterns() {
  static const PatternTables* const tables = [] {
    auto* built = new PatternTables;
    for (uint32_t pattern = 0; pattern < static_cast<uint32_t>(kLineKeys); ++pattern) {
      std::array<int32_t, kLineShapeCount> count{};
      int32_t fives = 0;
      for (int32_t direction = 0; direction < 4; ++direction) {
        const LineShape shape = ShapeIn(static_cast<SquarePattern>(pattern), direction);
        if (static_cast<int32_t>(shape) < kLineShapeCount) ++count[static_cast<size_t>(shape)];
        fives += FiveSquaresOf(shape);
      }
      auto has = [&count](LineShape shape) { return count[static_cast<size_t>(shape)]; };
      const int32_t fours = has(LineShape::kFour);
      const int32_t open_threes = has(LineShape::kOpenThree);
      // The first rung that matches wins, strongest first. With one shape per direction, a four
      // and an open three always lie on different lines. Example: kFour, kOpenThree, kTwo and
      // kNone give kFourThree.
      Combination combination = Combination::kNone;
      if (has(LineShape::kFive) > 0) {
        combination = Combination::kFive;
      } else if (has(LineShape::kOpenFour) > 0) {
        combination = Combination::kOpenFour;
      } else if (fours >= 2) {
        combination = Combination::kDoubleFour;
      } else if (fours == 1) {
        combination = open_threes > 0 ? Combination::kFourThree : Combination::kFour;
      } else if (open_threes >= 2) {
        combination = Combination::kDoubleThree;
      } else if (open_threes == 1) {
        combination = Combination::kOpenThree;
      } else if (has(LineShape::kThree) > 0) {
        combination = Combination::kThree;
      } else if (has(LineShape::kTwo) + has(LineShape::kOpenTwo) > 0) {
        combination = Combination::kTwo;
      }
      // The sets follow the five squares rather than the shapes. An open four counts 2, so one
      // open four alone puts the square in both kFours and kDoubleFours.
      uint8_t sets = 0;
      auto add = [&sets](SquareSet set) { sets |= static_cast<uint8_t>(1u << static_cast<int32_t>(set)); };
      if (has(LineShape::kFive) > 0) add(SquareSet::kFives);
      if (fives >= 1) add(SquareSet::kFours);
      if (fives >= 2) add(SquareSet::kDoubleFours);
      if (open_threes > 0) add(SquareSet::kOpenThrees);
      if (has(LineShape::kThree) > 0) add(SquareSet::kThrees);
      built->combinations[pattern] = combination;
      built->sets[pattern] = sets;
      built->five_squares[pattern] = static_cast<uint8_t>(fives);
    }
    return built;
  }();
  return *tables;
}

}  // namespace

// These index the tables directly: side must be 0 or 1, and key or pattern below kLineKeys.
LineShape ShapeOfLine(int32_t side, uint32_t key) { return Lines().shapes[static_cast<size_t>(side)][key]; }

const LineShape* LineShapeTable(int32_t side) { return Lines().shapes[static_cast<size_t>(side)].data(); }

const uint8_t* LineShapePairTable() { return Lines().pairs.data(); }

uint8_t ThreeWindowEmpties(int32_t side, uint32_t key) {
  return Lines().three_window_empties[static_cast<size_t>(side)][key];
}

Combination CombinationOf(SquarePattern pattern) { return Patterns().combinations[pattern]; }

uint8_t SquareSetsOf(SquarePattern pattern) { return Patterns().sets[pattern]; }

const uint8_t* SquareSetsTable() { return Patterns().sets.data(); }

int32_t FiveSquaresMadeBy(SquarePattern pattern) { return Patterns().five_squares[pattern]; }

}  // namespace quintet
