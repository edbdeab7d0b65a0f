#pragma once

// The threat-space solver: proven wins by continuous fours or threats, with the line, or none within a budget.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/board.h"
#include "board/five_in_row.h"
#include "platform/clock.h"

namespace quintet {

// The threat-space solver: it answers "proven win, here is the line" or "no win found within the budget",
// never a guess. Freestyle rules for both sides: a line of five or more stones wins.
//
// Words as the solver uses them, all counted on five-square windows of one line (so six or more in a row
// is a five, for both sides, and no pattern table is needed):
//   five square   an empty square where one stone of the colour makes five or more in a row;
//   four          a move after which the mover has at least one five square;
//   open three    (a threat) a move after which the attacker has no five square but has a move that would
//                 give it two or more distinct five squares (an open four, a four-four);
// and the rules of a proof:
//   - the attacker wins by making five, or by a move that leaves it two or more five squares while the
//     defender has none;
//   - while the defender holds a five square the attacker's only moves are its own five and the move onto
//     that square (which must itself be a four, or a threat in kThreats), so two defender five squares
//     end the proof;
//   - after an attacker four the defender's only reply is its five square (a five of its own would refute,
//     but the defender never holds one there);
//   - after an open three the defender's replies are every square after which no attacker move gives two
//     five squares, and every four of its own; every one of them must lose.

/// What the attacker may play.
enum class SolverMode {
  kFours,    // fours only: wins by continuous fours
  kThreats,  // fours and open threes: wins by continuous threats
};

/// How much the solver may do. One node is one stone placed. With nodes alone the answer is the same on
/// every run; a clock makes it stop at the deadline too (then an answer may depend on the machine's speed).
struct SolverBudget {
  int64_t nodes = 0;           // most stones the solver places
  Clock* clock = nullptr;      // when set, the solver also stops once the tick count reaches deadline_tick
  uint32_t deadline_tick = 0;  // a tick of clock (wrapping as the tick count wraps)
};

/// A solver's answer.
struct SolverResult {
  bool proven_win = false;      // false: no win found within the budget (none may exist, or none was found)
  bool budget_ran_out = false;  // the nodes or the clock ran out before the search ended
  // The proven line from the attacker's first move to its five: attacker and defender moves alternately.
  // Where the defender has several replies, the line follows the one with the longest proof (the first
  // tried on a tie); the proof covers all of them.
  std::vector<BoardSquare> line;
  int32_t winner_stones = 0;  // the attacker's stones in the line, its five included
  // Every square the proof stands on: the attacker's moves and five squares, the defender's replies, and at
  // each open three the squares that could stop it. A caller looking for a defence takes them as candidate
  // moves; they are no proof that other squares lose.
  std::vector<BoardSquare> defence_squares;
  int64_t nodes = 0;      // stones placed, the trial ones included
  int32_t depth = 0;      // attacker moves allowed in the last iteration searched
  int32_t rechecked = 0;  // proofs searched again because a stored win's move led the way

  /// The attacker's first move of a proven win.
  BoardSquare first_move() const { return line.empty() ? BoardSquare{} : line.front(); }
};

/// A reusable threat-space solver: its tables and move lists are taken once, at construction, so that a
/// Solve allocates nothing per node (only the answer's vectors). Not to be shared between threads.
class ThreatSolver {
 public:
  ThreatSolver();
  ~ThreatSolver();
  ThreatSolver(const ThreatSolver&) = delete;
  ThreatSolver& operator=(const ThreatSolver&) = delete;

  /// Looks for a forced win of attacker (BLACK or WHITE), the side to move on the board, within the budget;
  /// deepens the search one attacker move at a time. A board that holds a five already has no win to find.
  SolverResult Solve(const Board& board, int32_t attacker, SolverMode mode, const SolverBudget& budget);

  /// Looks for a forced win of attacker that begins with its stone on `move` (an empty square), the
  /// defender to answer it. The move wins when it completes five; otherwise it must be a four or (kThreats)
  /// an open three, and the proof goes on by the same rules as inside Solve: a five square the defender
  /// held before the move must be the move itself. The line starts with the move.
  SolverResult SolveAfter(const Board& board, int32_t attacker, BoardSquare move, SolverMode mode,
                          const SolverBudget& budget);

  /// Forgets every position stored: a table serves one decision, its questions sharing what they found.
  /// Questions asked without it share the table with those before (the answers are the same; only the
  /// nodes they cost differ).
  void NewTable();

  /// Whether an attack tries a stored win's move first (on by default). A stored win is never trusted: its
  /// move is searched like any other. Off, a question finds its line exactly as a search without wins
  /// stored would, stone for stone.
  void UseStoredWins(bool use);

  /// For tests: stores an entry as a collision would, under the key of `board` with `side` (BLACK or WHITE)
  /// searching by `mode`, in a search of the defender's fours when `counter`: a failure at any depth, or
  /// (not `counter`) a win found at `depth` with no earlier attacker stone, beginning with `move`.
  void PlantForTest(const Board& board, int32_t side, SolverMode mode, bool counter, bool win, int32_t depth,
                    BoardSquare move = {});

  /// Most attacker moves before its five that a search of the mode looks at.
  static int32_t MostAttackerMoves(SolverMode mode);

 private:
  struct State;
  bool Load(const Board& board, int32_t attacker, SolverMode mode, const SolverBudget& budget);
  SolverResult Deepen(SolverMode mode, int32_t first_move);  // first_move -1: the attacker starts

  std::unique_ptr<State> state_;
};

/// Solve on a solver of its own, for a single question.
SolverResult SolveThreats(const Board& board, int32_t attacker, SolverMode mode, const SolverBudget& budget);

}  // namespace quintet
