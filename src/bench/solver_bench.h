#pragma once

// The solver's bench: a fixed set of positions with and without forced wins, and its figures.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "bench/bench_runner.h"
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

/// Sums of the root-question suite; nodes is its signature.
struct SolverSuiteTotals {
  int32_t questions = 0;
  int32_t answered = 0;     // questions that ended before their budget did: a proof, or none under the rules
  int32_t proven = 0;       // the engine's wins and the roots proven lost
  int64_t deepest_sum = 0;  // the deepest finished iteration of every question, summed
  int64_t nodes = 0;
  int64_t microseconds = 0;
};

/// The solver's fixed positions: wins and positions without one from real games, and made-up ones.
std::vector<SolverBenchPosition> SolverBenchSuite();

/// Solves every position with one reusable solver, writes a line each and the totals to out, then runs the
/// bench suite with the node-exact search on one thread and writes its nodes per second beside the solver's.
SolverBenchTotals RunSolverBench(const std::vector<SolverBenchPosition>& positions, Clock& clock, std::ostream& out);

/// The deep level's questions to the solver before its search, on each bench position (the engine, BLACK, to
/// move), with the nodes of RootProofBudget and no clock: does the engine win (fours, then threats), would the
/// opponent win if it passed, and after each root does the opponent win (fours, then threats, as the deep
/// level skips them). One table serves each position's questions. Writes a line per position and the totals.
SolverSuiteTotals RunSolverRootSuite(const std::vector<BenchPosition>& positions, Clock& clock, std::ostream& out);

}  // namespace quintet
