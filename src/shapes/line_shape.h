#pragma once

// Shapes on one line: what a stone on an empty square makes along one direction, read from a table indexed
// by the line's packed cells, and what the four lines of a square make together.

#include <array>
#include <cstdint>

namespace quintet {

/// What a stone of one side on an empty square makes along one line, counted on the five-square windows
/// of that line that hold the square (freestyle: six or more in a row is a five). Ordered weakest first,
/// so shapes compare by strength.
enum class LineShape : uint8_t {
  kNone = 0,   // no window through the square can still become five
  kOne,        // a window through the square can still become five
  kTwo,        // one more stone makes a three
  kOpenTwo,    // one more stone makes an open three
  kThree,      // one more stone makes a four (a three whose open four the edge or a stone prevents)
  kOpenThree,  // one more stone gives two five squares on the line (an open four)
  kFour,       // one five square on the line
  kOpenFour,   // two or more five squares on the line
  kFive,       // five or more in a row
};
inline constexpr int32_t kLineShapeCount = 9;

/// The five squares a shape leaves on its line: 2 for an open four (two or more), 1 for a four, else 0.
constexpr int32_t FiveSquaresOf(LineShape shape) {
  return shape == LineShape::kOpenFour ? 2 : shape == LineShape::kFour ? 1 : 0;
}

// A line key packs the eight cells around a square along one direction, four each way, two bits a cell:
// slots 0 to 3 hold the cells 4 to 1 squares back, slots 4 to 7 those 1 to 4 squares ahead. The square
// itself is not in its key.
inline constexpr uint32_t kLineEmpty = 0;
inline constexpr uint32_t kLineBlack = 1;
inline constexpr uint32_t kLineWhite = 2;
inline constexpr uint32_t kLineWall = 3;  // outside the play area
inline constexpr int32_t kLineReach = 4;
inline constexpr int32_t kLineKeys = 1 << 16;

/// The key's slot of the cell `offset` squares along the direction (-4 to -1, 1 to 4).
constexpr int32_t LineSlot(int32_t offset) { return offset < 0 ? offset + kLineReach : offset + kLineReach - 1; }

/// The key with the cell `offset` squares away set to `code` (kLineEmpty to kLineWall).
constexpr uint32_t LineKeyWith(uint32_t key, int32_t offset, uint32_t code) {
  const int32_t shift = 2 * LineSlot(offset);
  return (key & ~(3u << shift)) | (code << shift);
}

/// The shape a stone of side (0 Black, 1 White) on the square makes on a line with that key.
LineShape ShapeOfLine(int32_t side, uint32_t key);

/// The whole table behind ShapeOfLine for a side (kLineKeys entries), for loops that look up many keys.
const LineShape* LineShapeTable(int32_t side);

/// Both sides' shapes of every key in one table: Black's in the low four bits, White's in the high four.
const uint8_t* LineShapePairTable();

/// The side's stone on the square with that line key: the slots of the empty cells that lie in a window
/// through the square holding three of the side's stones and nothing else (bit n for slot n). With the
/// square, such a window is one stone from five; a stone of the other side on one of these cells takes
/// the window away.
uint8_t ThreeWindowEmpties(int32_t side, uint32_t key);

// A square's pattern packs its four line shapes, four bits each: direction d in bits 4d to 4d+3.
using SquarePattern = uint16_t;

constexpr LineShape ShapeIn(SquarePattern pattern, int32_t direction) {
  return static_cast<LineShape>((pattern >> (4 * direction)) & 15u);
}

/// What a stone on a square makes on its four lines together. Ordered weakest first.
enum class Combination : uint8_t {
  kNone = 0,
  kTwo,          // a two or open two, nothing stronger
  kThree,        // a three (no open three)
  kOpenThree,    // one open three
  kDoubleThree,  // two or more open threes
  kFour,         // one four, no open three
  kFourThree,    // one four and an open three on another line
  kDoubleFour,   // fours on two or more lines: two five squares
  kOpenFour,     // an open four: two five squares on one line
  kFive,         // five or more in a row
};

/// Which of a side's square sets a square of that pattern belongs to (bits of SquareSet).
enum class SquareSet : uint8_t {
  kFives = 0,    // a stone there makes five
  kFours,        // a stone there makes a four or an open four on some line (a five square or more)
  kDoubleFours,  // a stone there leaves two or more five squares on its lines: an open four or two fours
  kOpenThrees,   // a stone there makes an open three on some line
  kThrees,       // a stone there makes a three (not open) on some line
};
inline constexpr int32_t kSquareSets = 5;

/// The combination of a square's pattern.
Combination CombinationOf(SquarePattern pattern);

/// The sets a square of that pattern belongs to, bit n for SquareSet n.
uint8_t SquareSetsOf(SquarePattern pattern);

/// The whole table behind SquareSetsOf (kLineKeys entries).
const uint8_t* SquareSetsTable();

/// The five squares a stone on a square of that pattern leaves on its lines (each line's FiveSquaresOf).
int32_t FiveSquaresMadeBy(SquarePattern pattern);

}  // namespace quintet
