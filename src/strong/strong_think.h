#pragma once

// Strong: the engine's own evaluation and search, chosen instead of the levels' move decision.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "decision/decision_record.h"
#include "search/engine_state.h"
#include "solver/threat_solver.h"
#include "strong/strong_search.h"
#include "strong/strong_table.h"

namespace quintet {

/// A proven win Strong is playing out: the board after its last move and the proof's line from that move.
struct KeptWin {
  Board after;
  std::vector<BoardSquare> line;  // the engine's move, the expected reply, the engine's next, ... to the five
};

/// What Strong keeps from one decision to the next: its table, and the proven win it is playing out.
struct StrongState {
  explicit StrongState(size_t table_bytes) : table(table_bytes) {}
  StrongTable table;
  std::optional<KeptWin> kept_win;
};

/// Strong's state in the engine's, taken on first use with a table sized from state.memory_limit_bytes less
/// the levels' table if that was taken.
StrongState& StrongStateOf(EngineState& state);

/// Chooses Strong's move on state.board within the turn's time, plays it (BLACK, the engine's colour) and
/// returns its reply text; record receives the decision.
std::string ThinkStrong(EngineState& state, DecisionRecord& record);

/// Forgets the proven win Strong was playing out. The command loop calls it on BOARD, RESTART and TAKEBACK
/// (a kept win is also dropped whenever the board is not its board plus one reply).
void ForgetStrongWin(EngineState& state);

/// Strong's roots for BLACK to move on the board: the moves the generator gives at the root.
std::vector<BoardSquare> StrongRoots(const Board& board);

/// Strong's search alone on the board (BLACK to move), from its roots, without the solver: what the bench
/// times at a fixed depth.
StrongResult SearchStrong(const Board& board, StrongTable& table, const StrongLimits& limits);

/// The fewest attacker stones with which the solver proves the opponent's (WHITE's) win after BLACK plays
/// root, by fours or by threats, whichever proves it shorter; 0 when neither proves it within the budget.
/// Both questions are asked, so that every root's loss is measured the same way.
int32_t LossLength(const Board& board, BoardSquare root, ThreatSolver& solver, const SolverBudget& budget);

}  // namespace quintet
