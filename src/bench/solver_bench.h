#pragma once

// The solver's bench: a fixed set of positions with and without forced wins, and its figures.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "board/board.h"
#include "platform/clock.h"
#include "solver/threat_solver.h"

namespace quintet {

/// One position of the solver's bench: the board, the side whose win is looked for, how and with how many nodes.
struct SolverBenchPosition {
  std::string name;
  Board board;
  int32_t attacker = BLACK;
  SolverMode mode = SolverMode::kFours;
  int64_t nodes = 0;
};

/// Sums of a solver bench run; nodes is its signature.
struct SolverBenchTotals {
  int32_t proven_wins = 0;
  int64_t nodes = 0;
  int64_t microseconds = 0;
  int64_t nodes_per_second = 0;
  int64_t node_exact_nodes_per_second = 0;  // the node-exact search on one thread, in the same run
};

/// The solver's fixed positions: wins and positions without one from real games, and made-up ones.
std::vector<SolverBenchPosition> SolverBenchSuite();

/// Solves every position with one reusable solver, writes a line each and the totals to out, then runs the
/// bench suite with the node-exact search on one thread and writes its nodes per second beside the solver's.
SolverBenchTotals RunSolverBench(const std::vector<SolverBenchPosition>& positions, Clock& clock, std::ostream& out);

}  // namespace quintet
