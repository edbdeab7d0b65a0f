#include "advice/threat_shapes.h"

#include <algorithm>
#include <cstddef>

#include "board/five_in_row.h"
#include "shapes/shape_board.h"
#include "threats/threat_recorder.h"
#include "threats/threat_scan.h"

namespace quintet {
namespace {

constexpr int32_t kFive = 5;
constexpr int32_t kReach = 5;  // a five through a square lies within five squares of it along the line
// The threat scan's rating below which a colour has neither a four nor an open three: both need three
// stones in a five-square window with room, which rates at least 7 (an open three by the border, whose
// walk the border ring stops, rates 7 rather than 8). The scan rules out most boards at once.
constexpr int32_t kLeastSeverityOfAThreat = 7;

ProtocolSquare ToProtocol(int32_t x, int32_t y) { return {x - 1, y - 1}; }

/// Stones of the colour that follow (x, y) along the step, up to the first other cell.
int32_t CountFrom(const Board& board, int32_t colour, int32_t x, int32_t y, Direction step) {
  int32_t count = 0;
  for (x += step.dx, y += step.dy; board.at(x, y) == colour; x += step.dx, y += step.dy) ++count;
  return count;
}

Direction Reverse(Direction step) { return {-step.dx, -step.dy}; }

/// The line through (x, y) along the direction that the colour would have by playing there.
int32_t LineIfPlayed(const Board& board, int32_t colour, int32_t x, int32_t y, int32_t direction) {
  const Direction step = kDirections[static_cast<size_t>(direction)];
  return 1 + CountFrom(board, colour, x, y, step) + CountFrom(board, colour, x, y, Reverse(step));
}

/// The stones of the colour's line through (x, y) along the direction, (x, y) itself left out, in line order.
std::vector<ProtocolSquare> LineStones(const Board& board, int32_t colour, int32_t x, int32_t y, int32_t direction) {
  const Direction step = kDirections[static_cast<size_t>(direction)];
  const int32_t back = CountFrom(board, colour, x, y, Reverse(step));
  const int32_t ahead = CountFrom(board, colour, x, y, step);
  std::vector<ProtocolSquare> stones;
  for (int32_t k = -back; k <= ahead; ++k) {
    if (k != 0) stones.push_back(ToProtocol(x + k * step.dx, y + k * step.dy));
  }
  return stones;
}

bool IsEmptyPlayable(const Board& board, int32_t x, int32_t y) { return InPlayArea(x, y) && board.at(x, y) == EMPTY; }

/// The squares along the direction within reach of (x, y), where the colour would complete five along
/// that line only because of a stone at (x, y); the board holds that stone already.
std::vector<BoardSquare> FivesNeeding(Board& board, int32_t colour, int32_t x, int32_t y, int32_t direction) {
  const Direction step = kDirections[static_cast<size_t>(direction)];
  std::vector<BoardSquare> squares;
  for (int32_t k = -kReach; k <= kReach; ++k) {
    const int32_t tx = x + k * step.dx;
    const int32_t ty = y + k * step.dy;
    if (k == 0 || !IsEmptyPlayable(board, tx, ty)) continue;
    if (LineIfPlayed(board, colour, tx, ty, direction) < kFive) continue;
    board.at(x, y) = EMPTY;
    const bool without = LineIfPlayed(board, colour, tx, ty, direction) >= kFive;
    board.at(x, y) = colour;
    if (!without) squares.push_back({tx, ty});
  }
  return squares;
}

/// Stones of the colour along the direction within reach of (x, y), on either side.
int32_t StonesInReach(const Board& board, int32_t colour, int32_t x, int32_t y, int32_t direction) {
  const Direction step = kDirections[static_cast<size_t>(direction)];
  int32_t count = 0;
  for (int32_t k = -kReach + 1; k < kReach; ++k) {
    const int32_t tx = x + k * step.dx;
    const int32_t ty = y + k * step.dy;
    if (k != 0 && InPlayArea(tx, ty) && board.at(tx, ty) == colour) ++count;
  }
  return count;
}

/// Stones as a player reads them along a line: by column, then by row from the bottom.
void SortAlongLine(std::vector<ProtocolSquare>& stones) {
  std::sort(stones.begin(), stones.end(),
            [](ProtocolSquare a, ProtocolSquare b) { return a.x != b.x ? a.x < b.x : a.y > b.y; });
}

/// Adds a square to the shape of the same direction and stones, or a new shape.
void AddToShape(std::vector<Shape>& shapes, ShapeKind kind, int32_t colour, int32_t direction,
                std::vector<ProtocolSquare> stones, ProtocolSquare square) {
  SortAlongLine(stones);
  for (Shape& shape : shapes) {
    if (shape.direction == direction && shape.stones == stones) {
      if (std::find(shape.squares.begin(), shape.squares.end(), square) == shape.squares.end())
        shape.squares.push_back(square);
      if (kind == ShapeKind::kFour && shape.squares.size() > 1) shape.kind = ShapeKind::kOpenFour;
      return;
    }
  }
  shapes.push_back({kind, colour, direction, std::move(stones), {square}});
}

/// The open three that a stone at (ex, ey) would turn into an open four along the direction, when it does:
/// the board holds the stone already. Its stones are those of the colour between the two outermost squares
/// that then complete five, (ex, ey) left out.
bool OpenThreeThrough(Board& board, int32_t colour, int32_t ex, int32_t ey, int32_t direction,
                      std::vector<ProtocolSquare>& stones) {
  const std::vector<BoardSquare> fives = FivesNeeding(board, colour, ex, ey, direction);
  if (fives.size() < 2) return false;
  const Direction step = kDirections[static_cast<size_t>(direction)];
  // Places along the line relative to (ex, ey): fives are listed in order of k.
  const auto place = [&](BoardSquare s) { return step.dx != 0 ? (s.x - ex) / step.dx : (s.y - ey) / step.dy; };
  stones.clear();
  for (int32_t k = place(fives.front()) + 1; k < place(fives.back()); ++k) {
    const int32_t x = ex + k * step.dx;
    const int32_t y = ey + k * step.dy;
    if (k != 0 && board.at(x, y) == colour) stones.push_back(ToProtocol(x, y));
  }
  return true;
}

bool ShareAStone(const Shape& a, const Shape& b) {
  return std::any_of(a.stones.begin(), a.stones.end(), [&b](ProtocolSquare stone) {
    return std::find(b.stones.begin(), b.stones.end(), stone) != b.stones.end();
  });
}

/// Joins the shapes of one kind that lie on one line and share a stone: one stone stops them all or none
/// of them, so they are one threat. Two fours joined have two five squares: an open four (`XX.XX.XX`
/// after its middle stone); two open threes joined stay one open three (`X.X.X.X.X`).
void JoinSharedLines(std::vector<Shape>& shapes) {
  for (size_t i = 0; i < shapes.size(); ++i) {
    for (size_t j = i + 1; j < shapes.size();) {
      Shape& kept = shapes[i];
      const Shape& other = shapes[j];
      const bool fours = kept.kind != ShapeKind::kOpenThree && other.kind != ShapeKind::kOpenThree;
      const bool threes = kept.kind == ShapeKind::kOpenThree && other.kind == ShapeKind::kOpenThree;
      if (kept.direction != other.direction || !(fours || threes) || !ShareAStone(kept, other)) {
        ++j;
        continue;
      }
      for (const ProtocolSquare& stone : other.stones) {
        if (std::find(kept.stones.begin(), kept.stones.end(), stone) == kept.stones.end()) kept.stones.push_back(stone);
      }
      for (const ProtocolSquare& square : other.squares) {
        if (std::find(kept.squares.begin(), kept.squares.end(), square) == kept.squares.end())
          kept.squares.push_back(square);
      }
      SortAlongLine(kept.stones);
      if (fours && kept.squares.size() > 1) kept.kind = ShapeKind::kOpenFour;
      shapes.erase(shapes.begin() + static_cast<std::ptrdiff_t>(j));
      j = i + 1;  // the joined shape may now share a stone with one passed over
    }
  }
}

void SortSquares(std::vector<ProtocolSquare>& squares) {
  std::sort(squares.begin(), squares.end(),
            [](ProtocolSquare a, ProtocolSquare b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  squares.erase(std::unique(squares.begin(), squares.end()), squares.end());
}

}  // namespace

bool CompletesFive(const Board& board, int32_t colour, int32_t x, int32_t y) {
  if (!IsEmptyPlayable(board, x, y)) return false;
  for (int32_t direction = 0; direction < 4; ++direction) {
    if (LineIfPlayed(board, colour, x, y, direction) >= kFive) return true;
  }
  return false;
}

ThreatFacts FindThreats(const Board& board, int32_t colour) {
  ThreatFacts facts;
  facts.colour = colour;
  ThreatList unused;
  Counters counters;
  facts.severity = ThreatScan(colour, board, unused, 0, 1, counters);
  if (facts.severity < kLeastSeverityOfAThreat) return facts;

  Board trial = board;
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      if (trial.at(x, y) != EMPTY) continue;
      bool five_here = false;
      for (int32_t direction = 0; direction < 4; ++direction) {
        if (LineIfPlayed(trial, colour, x, y, direction) < kFive) continue;
        five_here = true;
        AddToShape(facts.fours, ShapeKind::kFour, colour, direction, LineStones(trial, colour, x, y, direction),
                   ToProtocol(x, y));
      }
      if (five_here) continue;
      for (int32_t direction = 0; direction < 4; ++direction) {
        if (StonesInReach(trial, colour, x, y, direction) < 3) continue;
        trial.at(x, y) = colour;
        std::vector<ProtocolSquare> stones;
        if (OpenThreeThrough(trial, colour, x, y, direction, stones)) {
          AddToShape(facts.open_threes, ShapeKind::kOpenThree, colour, direction, stones, ToProtocol(x, y));
        }
        trial.at(x, y) = EMPTY;
      }
    }
  }
  JoinSharedLines(facts.fours);
  JoinSharedLines(facts.open_threes);
  for (const Shape& four : facts.fours) {
    facts.five_squares.insert(facts.five_squares.end(), four.squares.begin(), four.squares.end());
  }
  for (const Shape& three : facts.open_threes) {
    facts.open_four_squares.insert(facts.open_four_squares.end(), three.squares.begin(), three.squares.end());
  }
  SortSquares(facts.five_squares);
  SortSquares(facts.open_four_squares);
  return facts;
}

std::vector<Shape> ShapesMadeAt(const Board& board, int32_t colour, int32_t x, int32_t y) {
  std::vector<Shape> shapes;
  if (!IsEmptyPlayable(board, x, y)) return shapes;
  Board trial = board;
  trial.at(x, y) = colour;
  const ProtocolSquare played = ToProtocol(x, y);
  for (int32_t direction = 0; direction < 4; ++direction) {
    if (StonesInReach(trial, colour, x, y, direction) < 2) continue;
    const std::vector<BoardSquare> fives = FivesNeeding(trial, colour, x, y, direction);
    std::vector<Shape> fours;
    for (const BoardSquare& five : fives) {
      std::vector<ProtocolSquare> stones = LineStones(trial, colour, five.x, five.y, direction);
      AddToShape(fours, ShapeKind::kFour, colour, direction, std::move(stones), ToProtocol(five.x, five.y));
    }
    if (!fours.empty()) {
      shapes.insert(shapes.end(), fours.begin(), fours.end());
      continue;
    }
    // An open three through the stone: a square along the line that would then make an open four of it.
    const Direction step = kDirections[static_cast<size_t>(direction)];
    for (int32_t k = -kReach + 1; k < kReach; ++k) {
      const int32_t ex = x + k * step.dx;
      const int32_t ey = y + k * step.dy;
      if (k == 0 || !IsEmptyPlayable(trial, ex, ey) || CompletesFive(trial, colour, ex, ey)) continue;
      trial.at(ex, ey) = colour;
      std::vector<ProtocolSquare> stones;
      const bool open_three = OpenThreeThrough(trial, colour, ex, ey, direction, stones) &&
                              std::find(stones.begin(), stones.end(), played) != stones.end();
      trial.at(ex, ey) = EMPTY;
      if (open_three) {
        AddToShape(shapes, ShapeKind::kOpenThree, colour, direction, stones, ToProtocol(ex, ey));
      }
    }
  }
  JoinSharedLines(shapes);
  return shapes;
}

std::vector<ProtocolSquare> DoubleThreatSquares(const Board& board, int32_t colour) {
  std::vector<ProtocolSquare> squares;
  ThreatList unused;
  Counters counters;
  if (ThreatScan(colour, board, unused, 0, 1, counters) < kLeastSeverityOfAThreat) return squares;
  Board trial = board;
  for (const ProtocolSquare& square : FourSquares(board, colour)) {
    trial.at(square.x + 1, square.y + 1) = colour;
    const ThreatFacts after = FindThreats(trial, colour);
    if (after.five_squares.size() >= 2 || !after.open_threes.empty()) squares.push_back(square);
    trial.at(square.x + 1, square.y + 1) = EMPTY;
  }
  return squares;
}

std::vector<ProtocolSquare> FourSquares(const Board& board, int32_t colour) {
  // The shape layer's four squares that make no five: a stone there leaves a five square on some line.
  std::vector<ProtocolSquare> squares;
  ShapeBoard shapes;
  shapes.Load(board);
  const int32_t side = ShapeBoard::SideOf(colour);
  shapes.Squares(side, SquareSet::kFours).ForEach([&](int32_t cell) {
    if (!shapes.InSet(cell, side, SquareSet::kFives)) squares.push_back(ToProtocol(cell / kGridSize, cell % kGridSize));
  });
  return squares;
}

std::string SpanName(const std::vector<ProtocolSquare>& stones) {
  if (stones.empty()) return "";
  if (stones.size() == 1) return SquareName(stones.front());
  return SquareName(stones.front()) + "\u2013" + SquareName(stones.back());
}

std::string SquareNames(const std::vector<ProtocolSquare>& squares) {
  std::string names;
  for (const ProtocolSquare& square : squares) {
    if (!names.empty()) names += ", ";
    names += SquareName(square);
  }
  return names;
}

}  // namespace quintet
