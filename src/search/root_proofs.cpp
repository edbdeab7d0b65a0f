#include "search/root_proofs.h"

#include <algorithm>
#include <string>

#include "search/deep_time.h"

namespace quintet {
namespace {

std::string ProofText(const char* label, const SolverResult& result) {
  return std::string(label) + (result.proven_win ? " win " : " none ") + std::to_string(result.winner_stones) + " " +
         std::to_string(result.nodes);
}

/// One question to the solver, and the tally of its stones.
class Asker {
 public:
  Asker(ThreatSolver& solver, Clock& clock, const TimeControl& time, RootProofs& proofs)
      : solver_(solver), clock_(clock), time_(time), proofs_(proofs), deadline_(SolverDeadline(time)) {}

  /// Whether the solver's share of the turn has time left.
  bool TimeLeft() { return SolverMayRun(time_, clock_.TickCount()); }

  SolverResult Ask(const Board& board, int32_t attacker, SolverMode mode, int64_t nodes) {
    SolverResult result = solver_.Solve(board, attacker, mode, {nodes, &clock_, deadline_});
    proofs_.nodes += result.nodes;
    return result;
  }

 private:
  ThreatSolver& solver_;
  Clock& clock_;
  const TimeControl& time_;
  RootProofs& proofs_;
  uint32_t deadline_;
};

/// Whether the opponent might win after some root by the mode: a black stone only takes squares and lines
/// from WHITE and gives BLACK fours to answer with, so when WHITE has no win with BLACK passing (a search that
/// saw everything it could), it has none after any root either.
bool MightLoseTo(const SolverResult& passed) { return passed.proven_win || passed.budget_ran_out; }

}  // namespace

RootProofs ProveRoots(const Board& board, std::vector<SearchTask>& tasks, ThreatSolver& solver, Clock& clock,
                      const TimeControl& time, const Log& log, const RootProofBudget& budget) {
  RootProofs proofs;
  Asker asker(solver, clock, time, proofs);
  solver.NewTable();  // one table for the decision: its questions share what they found

  for (SolverMode mode : {SolverMode::kFours, SolverMode::kThreats}) {
    if (!asker.TimeLeft()) return proofs;
    SolverResult own =
        asker.Ask(board, BLACK, mode, mode == SolverMode::kFours ? budget.own_fours : budget.own_threats);
    log(ProofText(mode == SolverMode::kFours ? "Solver own fours:" : "Solver own threats:", own));
    if (own.proven_win) {
      proofs.own_win = std::move(own);
      return proofs;
    }
  }

  // The opponent's win if the engine passed: the squares it stands on may stop it, adjacent to a stone or not.
  if (!asker.TimeLeft()) return proofs;
  const SolverResult passed_fours = asker.Ask(board, WHITE, SolverMode::kFours, budget.passed);
  log(ProofText("Solver passed fours:", passed_fours));
  SolverResult passed_threats;
  bool threats_asked = false;
  if (!passed_fours.proven_win && asker.TimeLeft()) {
    passed_threats = asker.Ask(board, WHITE, SolverMode::kThreats, budget.passed);
    threats_asked = true;
    log(ProofText("Solver passed threats:", passed_threats));
  }
  const SolverResult& passed = passed_fours.proven_win ? passed_fours : passed_threats;
  if (passed.proven_win) {
    for (const BoardSquare& square : passed.defence_squares) {
      if (!InPlayArea(square.x, square.y) || board.at(square.x, square.y) != EMPTY) continue;
      const bool listed = std::any_of(tasks.begin(), tasks.end(), [&square](const SearchTask& task) {
        return task.x == square.x && task.y == square.y;
      });
      if (listed) continue;
      SearchTask added;
      added.x = square.x;
      added.y = square.y;
      tasks.push_back(added);
      ++proofs.defences_added;
      log("Solver defence added: " + SquareText(square.x, square.y));
    }
  }

  // Each root in turn, fours first: a root goes only on a proof that the opponent then wins.
  std::vector<bool> lost(tasks.size(), false);
  const bool threat_danger = MightLoseTo(passed_fours) || !threats_asked || MightLoseTo(passed_threats);
  Board after = board;
  for (SolverMode mode : {SolverMode::kFours, SolverMode::kThreats}) {
    if (mode == SolverMode::kFours ? !MightLoseTo(passed_fours) : !threat_danger) continue;
    const int64_t nodes = mode == SolverMode::kFours ? budget.root_fours : budget.root_threats;
    for (size_t i = 0; i < tasks.size(); ++i) {
      if (lost[i]) continue;
      if (!asker.TimeLeft()) break;
      int32_t& cell = after.at(tasks[i].x, tasks[i].y);
      cell = BLACK;
      SolverResult proof = asker.Ask(after, WHITE, mode, nodes);
      cell = EMPTY;
      if (!proof.proven_win) continue;
      log("Solver root lost: " + SquareText(tasks[i].x, tasks[i].y) + " " + std::to_string(proof.winner_stones));
      lost[i] = true;
      proofs.lost.push_back({tasks[i].x, tasks[i].y, std::move(proof)});
    }
  }
  // Lost roots in root order, whichever question found them.
  std::vector<LostRoot> ordered;
  std::vector<SearchTask> kept;
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (!lost[i]) {
      kept.push_back(tasks[i]);
      continue;
    }
    for (LostRoot& root : proofs.lost) {
      if (root.x == tasks[i].x && root.y == tasks[i].y) ordered.push_back(std::move(root));
    }
  }
  proofs.lost = std::move(ordered);
  tasks = std::move(kept);
  return proofs;
}

}  // namespace quintet
