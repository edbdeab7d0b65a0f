#pragma once

// The deep levels' proofs at the root: a proven win played, defences added, roots proven lost dropped.

#include <cstdint>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/log.h"
#include "board/time_control.h"
#include "platform/clock.h"
#include "search/search_context.h"
#include "solver/threat_solver.h"

namespace quintet {

/// Stones the solver may place in each question the deep level asks it, before its search. The clock
/// (SolverDeadline) bounds them all together as well.
struct RootProofBudget {
  int64_t own_fours = 100'000;    // does the engine win by fours
  int64_t own_threats = 50'000;   // does the engine win by threats
  int64_t passed = 50'000;        // would the opponent win if the engine passed, by fours, then by threats (each)
  int64_t root_fours = 10'000;    // after one root, does the opponent win by fours
  int64_t root_threats = 20'000;  // after one root, does the opponent win by threats
};

/// A root after which the opponent has a proven win.
struct LostRoot {
  int32_t x = 0;  // board coordinates of the root
  int32_t y = 0;
  SolverResult proof;  // the opponent's win after it
};

/// What the solver settled before the deep level's search.
struct RootProofs {
  std::optional<SolverResult> own_win;  // the engine's proven win, when it found one
  std::vector<LostRoot> lost;           // the roots it dropped, in root order
  int32_t defences_added = 0;           // squares the opponent's win stands on, added to the roots
  int64_t nodes = 0;                    // stones placed in all its questions
};

/// Asks the solver, as time allows, whether the engine (BLACK, to move) has a proven win, and otherwise
/// which roots lose: the squares the opponent's win would stand on if the engine passed are added to tasks,
/// then every root after which the opponent (WHITE) has a proven win, by fours first and then by threats, is
/// taken out of tasks. When every root loses, tasks is left empty and lost holds them all. Stops at the time
/// control's SolverDeadline (search/deep_time).
RootProofs ProveRoots(const Board& board, std::vector<SearchTask>& tasks, ThreatSolver& solver, Clock& clock,
                      const TimeControl& time, const Log& log, const RootProofBudget& budget = {});

}  // namespace quintet
