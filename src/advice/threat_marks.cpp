/*
 * Lists the squares to mark after a game's moves: each colour's five squares and open-four
 * squares, found by FindThreats on the final board, Black's before White's.
 */
#include "advice/threat_marks.h"

#include "advice/threat_shapes.h"
#include "game/colours.h"
#include "game/referee.h"

namespace quintet {

std::vector<ThreatMark> ThreatMarks(const std::vector<ProtocolSquare>& moves) {
  std::vector<ThreatMark> marks;
  const Board board = BoardOfMoves(moves, moves.size());
  // A game the referee already finds over gets no marks.
  if (ResultAfter(board, moves) != GameResult::kGoesOn) return marks;
  for (const int32_t colour : {BLACK, WHITE}) {
    const ThreatFacts facts = FindThreats(board, colour);
    for (const ProtocolSquare& square : facts.five_squares) marks.push_back({square, colour, true});
    for (const ProtocolSquare& square : facts.open_four_squares) marks.push_back({square, colour, false});
  }
  return marks;
}

}  // namespace quintet
