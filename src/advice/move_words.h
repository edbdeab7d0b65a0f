#pragma once

// What a move does, in a player's words: fives, fours, threes, double threats, blocks and what it leaves.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "advice/threat_shapes.h"
#include "board/board.h"
#include "board/protocol_square.h"

namespace quintet {

/// Two threats made by one stone.
enum class DoubleThreat { kNone, kFourFour, kFourThree, kThreeThree };

/// What one move does for its colour, as data and in a player's words.
struct MoveDescription {
  int32_t colour = BLACK;
  ProtocolSquare square;
  bool completes_five = false;
  std::vector<Shape> made;  // the fours, open fours and open threes through the move
  DoubleThreat double_threat = DoubleThreat::kNone;
  std::vector<Shape> fives_blocked;        // the opponent's fours whose completing square the move took
  bool takes_four_square = false;          // the opponent would have made a four on the move's square
  std::vector<Shape> open_threes_blocked;  // the opponent's open threes that are no longer open
  std::vector<Shape> fours_left;           // the opponent's fours after the move (none after a five)
  std::vector<Shape> open_threes_left;     // the opponent's open threes after the move (none after a five)
  std::string words;                       // "makes an open three at j10–l10; blocks White's five at n10"
};

/// Says what the colour's move on the empty square does on the board (BLACK the first player's stones,
/// with the border ring); a square off the board or taken gets no words.
MoveDescription DescribeMove(const Board& before, int32_t colour, ProtocolSquare move);

/// Says what move `index` of the game does (moves from black's first; index below moves.size()).
MoveDescription DescribeGameMove(const std::vector<ProtocolSquare>& moves, size_t index);

/// The move and its words on one line: "Black k10: makes an open three at j10–l10".
std::string MoveLine(const MoveDescription& description);

/// A colour's shape with its owner named, as blocks, what is left and the review's notes say it: "White's
/// open three at j10–l10", "Black's four at g15–j15 (five at k15)".
std::string OwnedShapeWords(const Shape& shape);

/// The name of a double threat: "four-four", "four-three", "three-three", or "" for none.
std::string DoubleThreatName(DoubleThreat threat);

}  // namespace quintet
