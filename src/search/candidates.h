#pragma once

// Candidate moves: the squares next to a stone, or the threat squares, for the roots and the nodes.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/board.h"
#include "board/settings.h"
#include "threats/search_position.h"
#include "threats/threat_recorder.h"

namespace quintet {

/// A candidate move: board square (x, y).
struct CandidateSquare {
  int32_t x = 0;
  int32_t y = 0;
};

/// A candidate list holds exactly its candidates, in listing order.
using CandidateList = std::vector<CandidateSquare>;

/// Lists the empty squares with x and y from 2 to 20 that touch a stone, x-major; returns the count.
int32_t ListAdjacentCandidates(const Board& board, CandidateList& list);

/// Lists BLACK's key squares, then WHITE's that BLACK's lack (a second, wider pass when the first finds
/// fewer than four); returns the count.
int32_t ListThreatCandidates(const Board& board, CandidateList& list, Counters& counters);

/// As above, with the two colours' threat lists supplied by the caller so that a search reuses their
/// storage from node to node; their contents on return are of no use.
int32_t ListThreatCandidates(const Board& board, CandidateList& list, Counters& counters, ThreatList& black_squares,
                             ThreatList& white_squares);

/// Room for one colour's listed squares as cell numbers (SearchPosition::ListThreatCells), made on first
/// use and not cleared: only what a listing writes is read.
using ListedCells = std::unique_ptr<uint16_t[]>;

/// As above, from a search position's measured runs without scanning the board, counting in the worker's
/// own counts what the scans would have counted; black_cells and white_cells are the caller's storage
/// for the two colours' squares, of no use on return.
int32_t ListThreatCandidates(const SearchPosition& position, CandidateList& list, WorkerCounts& counts,
                             ListedCells& black_cells, ListedCells& white_cells);

}  // namespace quintet
