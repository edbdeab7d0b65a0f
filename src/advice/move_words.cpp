/*
 * Describes a move in a player's words: the shapes it makes, the opponent's fives and open threes
 * it blocks, whether it takes the square of an opponent four, and the opponent threats still left.
 * DescribeMove fills a MoveDescription by placing the stone and comparing the opponent's threats
 * (FindThreats) before and after. It then joins the parts with "; ". Board indexes are protocol
 * coordinates plus one.
 */
#include "advice/move_words.h"

#include <algorithm>

namespace quintet {
namespace {

// True for both kFour and kOpenFour.
bool IsFour(const Shape& shape) { return shape.kind != ShapeKind::kOpenThree; }

/// "a four at j10–m10 (five at n10)", "an open four at j10–m10", "an open three at j10–l10".
std::string ShapeWords(const Shape& shape) {
  switch (shape.kind) {
    case ShapeKind::kFour:
      return "a four at " + SpanName(shape.stones) + " (five at " + SquareNames(shape.squares) + ")";
    case ShapeKind::kOpenFour:
      // Four stones in a row show their two ends; a longer line with gaps names its five squares.
      if (shape.stones.size() == 4) return "an open four at " + SpanName(shape.stones);
      return "an open four at " + SpanName(shape.stones) + " (five at " + SquareNames(shape.squares) + ")";
    case ShapeKind::kOpenThree: return "an open three at " + SpanName(shape.stones);
  }
  return "";
}

// Shapes match on direction and stones alone, so an open three whose stones still stand after the
// move counts as still open.
bool SameShape(const Shape& a, const Shape& b) { return a.direction == b.direction && a.stones == b.stones; }

std::string MadeWords(const MoveDescription& d) {
  if (d.completes_five) return "completes five";
  if (d.made.empty()) return "";
  std::string parts;
  for (const Shape& shape : d.made) {
    if (!parts.empty()) parts += " and ";
    parts += ShapeWords(shape);
  }
  // For example: "makes a four-three: a four at ... and an open three at ...".
  if (d.double_threat == DoubleThreat::kNone) return "makes " + parts;
  return "makes a " + DoubleThreatName(d.double_threat) + ": " + parts;
}

}  // namespace

std::string DoubleThreatName(DoubleThreat threat) {
  switch (threat) {
    case DoubleThreat::kNone: return "";
    case DoubleThreat::kFourFour: return "four-four";
    case DoubleThreat::kFourThree: return "four-three";
    case DoubleThreat::kThreeThree: return "three-three";
  }
  return "";
}

std::string OwnedShapeWords(const Shape& shape) {
  std::string words = ShapeWords(shape);
  // Drops everything up to the first space: "an open three at j10–l10" becomes "Black's open three
  // at j10–l10".
  words = words.substr(words.find(' ') + 1);  // without its article
  return ColourName(shape.colour) + "'s " + words;
}

MoveDescription DescribeMove(const Board& before, int32_t colour, ProtocolSquare move) {
  MoveDescription d;
  d.colour = colour;
  d.square = move;
  const int32_t x = move.x + 1;
  const int32_t y = move.y + 1;
  const int32_t opponent = OtherColour(colour);
  // An off-board or occupied square returns only the colour and square, with empty words.
  if (!InPlayArea(x, y) || before.at(x, y) != EMPTY) return d;  // no move: nothing to say

  d.completes_five = CompletesFive(before, colour, x, y);
  // Completing five makes no further shapes worth naming, so `made` stays empty.
  if (!d.completes_five) d.made = ShapesMadeAt(before, colour, x, y);
  // Fours first, so a four-three names its four first.
  std::stable_sort(d.made.begin(), d.made.end(),
                   [](const Shape& a, const Shape& b) { return IsFour(a) && !IsFour(b); });
  // Counted after the sort. For example, 1 four and 1 three give four-three; 2 fours and 1 three
  // give four-four, since four-four is checked first.
  const auto fours = std::count_if(d.made.begin(), d.made.end(), IsFour);
  const auto threes = static_cast<int64_t>(d.made.size()) - fours;
  if (fours >= 2) {
    d.double_threat = DoubleThreat::kFourFour;
  } else if (fours == 1 && threes >= 1) {
    d.double_threat = DoubleThreat::kFourThree;
  } else if (threes >= 2) {
    d.double_threat = DoubleThreat::kThreeThree;
  }

  const ThreatFacts opponent_before = FindThreats(before, opponent);
  // The move blocks a five when it lands on one of the squares where an opponent four would become
  // five.
  for (const Shape& four : opponent_before.fours) {
    if (std::find(four.squares.begin(), four.squares.end(), move) != four.squares.end())
      d.fives_blocked.push_back(four);
  }
  Board after = before;
  after.at(x, y) = colour;
  const ThreatFacts opponent_after = FindThreats(after, opponent);
  for (const Shape& three : opponent_before.open_threes) {
    const bool still_open = std::any_of(opponent_after.open_threes.begin(), opponent_after.open_threes.end(),
                                        [&three](const Shape& s) { return SameShape(s, three); });
    if (!still_open) d.open_threes_blocked.push_back(three);
  }
  // Checked only when nothing was blocked: it asks whether the opponent would have made a four on
  // this square.
  if (d.fives_blocked.empty() && d.open_threes_blocked.empty()) {
    for (const Shape& shape : ShapesMadeAt(before, opponent, x, y))
      d.takes_four_square = d.takes_four_square || IsFour(shape);
  }
  // After completing five the game is over, so no remaining threats are listed.
  if (!d.completes_five) {
    d.fours_left = opponent_after.fours;
    d.open_threes_left = opponent_after.open_threes;
  }

  std::vector<std::string> parts;
  if (std::string made = MadeWords(d); !made.empty()) parts.push_back(made);
  // Only the first blocked five is named, noted when it is one end of an open four.
  for (const Shape& four : d.fives_blocked) {
    parts.push_back("blocks " + ColourName(opponent) + "'s five at " + SquareName(move));
    if (four.kind == ShapeKind::kOpenFour) parts.back() += " (one end of an open four)";
    break;
  }
  for (const Shape& three : d.open_threes_blocked) parts.push_back("blocks " + OwnedShapeWords(three));
  // The opponent had no four here, only the square that would have made one.
  if (d.takes_four_square) parts.push_back("takes the square where " + ColourName(opponent) + " would make a four");
  for (const Shape& four : d.fours_left) parts.push_back("leaves " + OwnedShapeWords(four));
  for (const Shape& three : d.open_threes_left) parts.push_back("leaves " + OwnedShapeWords(three));
  // A move with nothing else to say is called "a quiet move".
  if (parts.empty()) parts.push_back("a quiet move");
  for (const std::string& part : parts) {
    if (!d.words.empty()) d.words += "; ";
    d.words += part;
  }
  return d;
}

MoveDescription DescribeGameMove(const std::vector<ProtocolSquare>& moves, size_t index) {
  // Describes the move at `index` on the board of the moves before it, for the colour of that move
  // number.
  return DescribeMove(BoardOfMoves(moves, index), ColourOfMove(index), moves[index]);
}

std::string MoveLine(const MoveDescription& description) {
  return ColourName(description.colour) + " " + SquareName(description.square) + ": " + description.words;
}

}  // namespace quintet
