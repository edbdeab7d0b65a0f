/*
 * Builds a board with its border ring from the first count moves of a game, colouring the moves
 * alternately with BLACK first.
 */
#include "game/colours.h"

namespace quintet {

std::string ColourName(int32_t colour) { return colour == BLACK ? "Black" : "White"; }

Board BoardOfMoves(const std::vector<ProtocolSquare>& moves, size_t count) {
  Board board;
  ResetBoard(board);
  // Protocol squares are 0-based and the ringed board is 1-based, hence the +1. A count above
  // moves.size() stops at the end of the list.
  for (size_t i = 0; i < count && i < moves.size(); ++i) {
    // A square outside the play area is skipped, but its index still counts toward whose colour
    // the later moves get.
    if (InPlayArea(moves[i].x + 1, moves[i].y + 1)) board.at(moves[i].x + 1, moves[i].y + 1) = ColourOfMove(i);
  }
  return board;
}

}  // namespace quintet
