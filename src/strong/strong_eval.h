#pragma once

// Strong's judgement: what each shape is worth, in one table, and the evaluation that sums it.

#include <array>
#include <cstdint>

#include "shapes/line_shape.h"

namespace quintet {

/// What a square does for one side, its four lines taken together, strongest first in the search's eyes.
enum SquareThreat : uint8_t {
  kThreatNone,
  kThreatThree,        // makes an open three
  kThreatFour,         // makes a closed four
  kThreatDoubleThree,  // makes two open threes
  kThreatFourThree,    // makes a four and an open three
  kThreatOpenFour,     // makes an open four, or two fours: two five squares
  kThreatFive,         // completes five
  kThreatCount,
};

/// Strong's values, in one table. A square's value for a side is the sum of its four lines' shape values
/// and the bonus for what the lines make together; the evaluation sums every empty square's value for each
/// side, from the mover's side. Tuned by matches (docs/performance.md keeps what each change won).
struct EvalTable {
  // By the shape a stone there makes on one line (LineShape, weakest first).
  std::array<int32_t, kLineShapeCount> line = {
      0,     // none: no five fits through the square on this line
      2,     // one: a window here can still become five
      6,     // two: a stone from a three
      24,    // open two: a stone from an open three
      28,    // three: a stone from a closed four
      90,    // open three here: the opponent must answer at once
      80,    // four here: forces one reply
      600,   // open four here: wins unless the opponent has a five
      2000,  // five here
  };
  std::array<int32_t, kThreatCount> combination = {
      0,    // none
      0,    // one open three: its line values say it
      0,    // one closed four: its line values say it
      200,  // two open threes from one stone: wins unless stopped before
      400,  // a four and an open three from one stone: wins unless the four's reply stops the three
      0,    // open four or two fours: the lines' values say it
      0,    // five
  };
  // The opponent's squares count this many sixteenths against the mover's full value: the mover plays first.
  int32_t opponent_sixteenths = 14;
  // Added for the side to move: its next stone comes before the opponent's.
  int32_t tempo = 20;
  // A move's order value: its value to the mover (attack) and to the opponent (defence), in sixteenths.
  int32_t attack_sixteenths = 16;
  int32_t defence_sixteenths = 12;
};

/// The values Strong plays with.
inline constexpr EvalTable kEvalTable{};

/// The most an evaluation reaches; scores beyond it are the search's won and lost lines.
inline constexpr int32_t kMostStrongEvaluation = 20000;

/// What a square's four lines make together for one side, as the search reads it.
SquareThreat ThreatOf(Combination combination);

/// A square's value for one side from its four lines' shapes and what they make together.
int32_t SquareValue(SquarePattern pattern);

}  // namespace quintet
