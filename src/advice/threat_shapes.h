#pragma once

// The shapes a player names (fours, open fours, open threes) and the squares that make or answer them.

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/protocol_square.h"
#include "game/colours.h"

namespace quintet {

// The shapes are found on a game's board (see game/colours.h). The threat scan rates a colour by its best
// run; these shapes are what a player must answer, so each is confirmed square by square: a four has a
// square that completes five, an open three a square that makes an open four.

enum class ShapeKind {
  kFour,       // one stone from five, one square completes it
  kOpenFour,   // one stone from five with two squares that complete it: it cannot be stopped
  kOpenThree,  // one stone from an open four
};

/// One shape of a colour on one line: its stones in line order, and the squares that carry it on (for a
/// four the squares that complete five, for an open three those that make an open four).
struct Shape {
  ShapeKind kind = ShapeKind::kFour;
  int32_t colour = BLACK;
  int32_t direction = 0;
  std::vector<ProtocolSquare> stones;
  std::vector<ProtocolSquare> squares;

  bool operator==(const Shape&) const = default;
};

/// A colour's threats on a board.
struct ThreatFacts {
  int32_t colour = BLACK;
  int32_t severity = 0;                           // the threat scan's rating of the colour's best run
  std::vector<Shape> fours;                       // kFour and kOpenFour
  std::vector<Shape> open_threes;                 // kOpenThree
  std::vector<ProtocolSquare> five_squares;       // every square that completes a five, by x then y
  std::vector<ProtocolSquare> open_four_squares;  // every square that makes an open four (and no five)
};

/// True when the colour, playing the empty board square (x, y), has five or more in a row through it.
bool CompletesFive(const Board& board, int32_t colour, int32_t x, int32_t y);

/// The colour's fours and open threes on the board.
ThreatFacts FindThreats(const Board& board, int32_t colour);

/// The shapes the colour would make through board square (x, y) by playing it (the square empty): its fours
/// and open threes along the four lines through it. A five is not a shape here: see CompletesFive.
std::vector<Shape> ShapesMadeAt(const Board& board, int32_t colour, int32_t x, int32_t y);

/// The squares where the colour, to move, makes two threats with one stone: two fours (or an open four),
/// or a four and an open three.
std::vector<ProtocolSquare> DoubleThreatSquares(const Board& board, int32_t colour);

/// The squares where the colour makes a four (and no five) by playing there.
std::vector<ProtocolSquare> FourSquares(const Board& board, int32_t colour);

/// A shape's stones as a player names them: "j10–l10" from the first to the last.
std::string SpanName(const std::vector<ProtocolSquare>& stones);

/// Squares by name, joined by ", ".
std::string SquareNames(const std::vector<ProtocolSquare>& squares);

}  // namespace quintet
