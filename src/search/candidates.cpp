#include "search/candidates.h"

#include <array>

#include "threats/threat_scan.h"

namespace quintet {
namespace {

// Squares on line 1 (protocol coordinate 0) are never offered as adjacent candidates.
constexpr int32_t kAdjacentFirst = 2;

bool TouchesStone(const Board& board, int32_t x, int32_t y) {
  for (int32_t dx = -1; dx <= 1; ++dx) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      if ((dx != 0 || dy != 0) && IsStone(board.at(x + dx, y + dy))) return true;
    }
  }
  return false;
}

/// A bit per cell: BLACK's squares marked, so that each of WHITE's is looked up at once.
using CellMarks = std::array<uint64_t, (kGridSize * kGridSize + 63) / 64>;

void Mark(CellMarks& marks, uint32_t cell) { marks[cell / 64] |= uint64_t{1} << (cell % 64); }
bool Marked(const CellMarks& marks, uint32_t cell) { return (marks[cell / 64] >> (cell % 64) & 1U) != 0; }

/// BLACK's squares, then WHITE's that BLACK's lack, each in its list's order.
int32_t JoinThreatLists(const ThreatList& black_squares, const ThreatList& white_squares, CandidateList& list) {
  list.resize(black_squares.size() + white_squares.size());
  CandidateSquare* next = list.data();
  CellMarks black_marks{};
  for (const ThreatSquare& square : black_squares) {
    *next++ = {square.x, square.y};
    Mark(black_marks, static_cast<uint32_t>(square.x * kGridSize + square.y));
  }
  for (const ThreatSquare& square : white_squares) {
    if (!Marked(black_marks, static_cast<uint32_t>(square.x * kGridSize + square.y))) *next++ = {square.x, square.y};
  }
  list.resize(static_cast<size_t>(next - list.data()));
  return static_cast<int32_t>(list.size());
}

/// The square of each cell number, so that listing needs no division.
struct CellSquares {
  std::array<CandidateSquare, static_cast<size_t>(kGridSize* kGridSize)> squares{};
};

constexpr CellSquares BuildCellSquares() {
  CellSquares table;
  for (int32_t cell = 0; cell < kGridSize * kGridSize; ++cell) {
    table.squares[static_cast<size_t>(cell)] = {cell / kGridSize, cell % kGridSize};
  }
  return table;
}

constexpr CellSquares kCellSquares = BuildCellSquares();

}  // namespace

int32_t ListAdjacentCandidates(const Board& board, CandidateList& list) {
  list.clear();
  for (int32_t x = kAdjacentFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kAdjacentFirst; y <= kPlayLast; ++y) {
      if (board.at(x, y) == EMPTY && TouchesStone(board, x, y)) list.push_back({x, y});
    }
  }
  return static_cast<int32_t>(list.size());
}

int32_t ListThreatCandidates(const Board& board, CandidateList& list, Counters& counters) {
  ThreatList black_squares;
  ThreatList white_squares;
  return ListThreatCandidates(board, list, counters, black_squares, white_squares);
}

int32_t ListThreatCandidates(const Board& board, CandidateList& list, Counters& counters, ThreatList& black_squares,
                             ThreatList& white_squares) {
  Bump(counters.DbgGen3Count);
  ThreatScan(BLACK, board, black_squares, 0, 0, counters);
  ThreatScan(WHITE, board, white_squares, 0, 0, counters);
  // The first pass counts entries, repeats included; the wider pass replaces it whatever it finds.
  if (black_squares.size() + white_squares.size() < 4) {
    Bump(counters.DbgGen3_2Count);
    ThreatScan(BLACK, board, black_squares, -1, 0, counters);
    ThreatScan(WHITE, board, white_squares, -1, 0, counters);
  }

  return JoinThreatLists(black_squares, white_squares, list);
}

int32_t ListThreatCandidates(const SearchPosition& position, CandidateList& list, WorkerCounts& counts,
                             ListedCells& black_cells, ListedCells& white_cells) {
  ++counts.DbgGen3Count;
  counts.MostInARowCount += 2;
  // Left uninitialised, as the listing writes each cell before reading it (plain new: not every C++
  // library has make_unique_for_overwrite).
  if (!black_cells) black_cells.reset(new uint16_t[SearchPosition::kMostListedCells]);
  if (!white_cells) white_cells.reset(new uint16_t[SearchPosition::kMostListedCells]);
  auto [black_count, white_count] = position.ListThreatCellsOfBoth(0, black_cells.get(), white_cells.get());
  if (black_count + white_count < 4) {
    ++counts.DbgGen3_2Count;
    counts.MostInARowCount += 2;
    // A colour without runs one below its severity lists the same squares again.
    if (position.RunCount(BLACK, position.Severity(BLACK) - 1) > 0) {
      black_count = position.ListThreatCells(BLACK, -1, black_cells.get());
    }
    if (position.RunCount(WHITE, position.Severity(WHITE) - 1) > 0) {
      white_count = position.ListThreatCells(WHITE, -1, white_cells.get());
    }
  }

  // As JoinThreatLists, straight from the cell numbers. The list only grows here before it is cut to
  // its length, so that the squares about to be written are not cleared first.
  if (list.size() < black_count + white_count) list.resize(black_count + white_count);
  CandidateSquare* next = list.data();
  CellMarks black_marks{};
  for (size_t i = 0; i < black_count; ++i) {
    const uint32_t cell = black_cells[i];
    *next++ = kCellSquares.squares[cell];
    Mark(black_marks, cell);
  }
  for (size_t i = 0; i < white_count; ++i) {
    const uint32_t cell = white_cells[i];
    if (!Marked(black_marks, cell)) *next++ = kCellSquares.squares[cell];
  }
  list.resize(static_cast<size_t>(next - list.data()));
  return static_cast<int32_t>(list.size());
}

}  // namespace quintet
