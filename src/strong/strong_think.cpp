#include "strong/strong_think.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "board/outcome.h"
#include "search/deep_time.h"
#include "search/root_proofs.h"

namespace quintet {
namespace {

// Quiet roots searched: the best squares by shape (own fours and the threat answers always come too).
constexpr int32_t kRootWidth = 28;
// Stones the solver may place to check the next move of a kept win, and to measure each lost root.
constexpr int64_t kKeptWinNodes = 200'000;
constexpr int64_t kLossLengthNodes = 20'000;
// The searched move's check: the search leaves the last kCheckShare-th of the turn to it; the solver may place
// kCheckNodes stones to prove the opponent's win by threats after the move, and at most kMostChecks moves are
// dropped that way.
constexpr int64_t kCheckShare = 5;
constexpr int64_t kCheckNodes = 300'000;
constexpr int32_t kMostChecks = 3;

ProtocolSquare ToProtocol(BoardSquare square) { return {square.x - 1, square.y - 1}; }
BoardSquare ToBoard(int32_t strong_square) {
  return {StrongBoard::SquareX(strong_square), StrongBoard::SquareY(strong_square)};
}

/// The one square where `now` holds a WHITE stone and `before` was empty, when that is the only difference.
std::optional<BoardSquare> OneReply(const Board& before, const Board& now) {
  std::optional<BoardSquare> reply;
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      if (before.at(x, y) == now.at(x, y)) continue;
      if (reply || before.at(x, y) != EMPTY || now.at(x, y) != WHITE) return std::nullopt;
      reply = BoardSquare{x, y};
    }
  }
  return reply;
}

/// The milliseconds from the turn's start at which the deep levels' time for it is spent.
uint32_t SpentTick(const TimeControl& time) {
  const int64_t span = std::max<int64_t>(int64_t{time.TimeoutTurn} - kTurnMarginMilliseconds, 0);
  return static_cast<uint32_t>(time.TurnStartTick) + static_cast<uint32_t>(span);
}

/// Plays the move on the board and fills what every decision's record carries.
std::string Play(EngineState& state, DecisionRecord& record, const Board& before, BoardSquare move,
                 uint32_t start_tick) {
  record.move = ToProtocol(move);
  if (record.best.empty()) record.best.push_back(record.move);
  if (record.line.empty()) record.line.push_back(record.move);
  record.milliseconds = state.clock.TickCount() - start_tick;
  RecordOutcomes(before, record);
  state.board.at(move.x, move.y) = BLACK;
  return MoveText(move.x, move.y);
}

/// The next move of the kept win, when the opponent answered as its line expects and the solver proves the
/// move still wins from here; the kept line then follows the new proof.
std::optional<SolverResult> KeptWinMove(EngineState& state, StrongState& strong, const TimeControl& time) {
  if (!strong.kept_win) return std::nullopt;
  KeptWin kept = std::move(*strong.kept_win);
  strong.kept_win.reset();
  const std::optional<BoardSquare> reply = OneReply(kept.after, state.board);
  if (!reply || kept.line.size() < 3 || kept.line[1] != *reply) return std::nullopt;
  if (!state.solver) state.solver = std::make_unique<ThreatSolver>();
  for (SolverMode mode : {SolverMode::kFours, SolverMode::kThreats}) {
    SolverResult proof = state.solver->SolveAfter(state.board, BLACK, kept.line[2], mode,
                                                  {kKeptWinNodes, &state.clock, SpentTick(time)});
    if (proof.proven_win) return proof;
  }
  return std::nullopt;
}

void KeepWin(StrongState& strong, const Board& after, const SolverResult& proof) {
  strong.kept_win = KeptWin{after, proof.line};
}

}  // namespace

StrongState& StrongStateOf(EngineState& state) {
  if (!state.strong)
    state.strong = std::make_shared<StrongState>(StrongTableBytes(state.memory_limit_bytes, state.table.Bytes()));
  return *static_cast<StrongState*>(state.strong.get());
}

void ForgetStrongWin(EngineState& state) {
  if (state.strong) static_cast<StrongState*>(state.strong.get())->kept_win.reset();
}

std::vector<BoardSquare> StrongRoots(const Board& board) {
  StrongBoard strong_board(board, kOwnSide);
  MoveList list;
  GenerateMoves(strong_board, kRootWidth, list);
  std::vector<BoardSquare> roots;
  for (int32_t square : list.moves) roots.push_back(ToBoard(square));
  return roots;
}

StrongResult SearchStrong(const Board& board, StrongTable& table, const StrongLimits& limits) {
  StrongBoard strong_board(board, kOwnSide);
  MoveList list;
  GenerateMoves(strong_board, kRootWidth, list);
  StrongSearch search(table);
  return search.Run(strong_board, list.moves, limits);
}

int32_t LossLength(const Board& board, BoardSquare root, ThreatSolver& solver, const SolverBudget& budget) {
  Board after = board;
  after.at(root.x, root.y) = BLACK;
  int32_t fewest = 0;
  for (SolverMode mode : {SolverMode::kFours, SolverMode::kThreats}) {
    const SolverResult proof = solver.Solve(after, WHITE, mode, budget);
    if (proof.proven_win && (fewest == 0 || proof.winner_stones < fewest)) fewest = proof.winner_stones;
  }
  return fewest;
}

std::string ThinkStrong(EngineState& state, DecisionRecord& record) {
  const uint32_t start_tick = state.clock.TickCount();
  record = DecisionRecord{};
  StrongState& strong = StrongStateOf(state);
  const Board before = state.board;
  const TimeControl time = ForDeepLevel(state.settings);
  StrongBoard board(state.board, kOwnSide);
  MoveList list;
  GenerateMoves(board, kRootWidth, list);

  // A five of the engine's, or the opponent's five square: no search, and no kept win survives it.
  if (list.kind == MoveKind::kOwnFive || list.kind == MoveKind::kBlockFive || list.kind == MoveKind::kLost) {
    record.rule = list.kind == MoveKind::kOwnFive ? DecisionRule::kOwnFive : DecisionRule::kBlockFour;
    strong.kept_win.reset();
    return Play(state, record, before, ToBoard(list.moves.front()), start_tick);
  }
  if (list.moves.empty()) {  // a full board: the reply names the centre, as the levels' decision does
    record.rule = DecisionRule::kSearch;
    record.move = {10, 10};
    return MoveText(11, 11);
  }

  if (std::optional<SolverResult> proof = KeptWinMove(state, strong, time)) {
    record.rule = DecisionRule::kProvenWin;
    record.outcome = Outcome{BLACK, proof->winner_stones, OutcomeBy::kProof};
    for (const BoardSquare& square : proof->line) record.line.push_back(ToProtocol(square));
    record.solver_nodes = proof->nodes;
    const BoardSquare move = proof->first_move();
    std::string reply = Play(state, record, before, move, start_tick);
    KeepWin(strong, state.board, *proof);
    state.log("Strong kept win: " + SquareText(move.x, move.y));
    return reply;
  }

  // The solver's questions at the root: a proven win, defences added, roots proven lost dropped.
  std::vector<SearchTask> tasks;
  for (int32_t square : list.moves) {
    SearchTask task;
    task.x = StrongBoard::SquareX(square);
    task.y = StrongBoard::SquareY(square);
    tasks.push_back(task);
  }
  if (!state.solver) state.solver = std::make_unique<ThreatSolver>();
  const uint32_t solver_start = state.clock.TickCount();
  RootProofs proofs = ProveRoots(state.board, tasks, *state.solver, state.clock, time, state.log);
  record.solver_nodes = proofs.nodes;
  if (proofs.own_win) {
    record.rule = DecisionRule::kProvenWin;
    record.outcome = Outcome{BLACK, proofs.own_win->winner_stones, OutcomeBy::kProof};
    for (const BoardSquare& square : proofs.own_win->line) record.line.push_back(ToProtocol(square));
    record.solver_milliseconds = state.clock.TickCount() - solver_start;
    std::string reply = Play(state, record, before, proofs.own_win->first_move(), start_tick);
    KeepWin(strong, state.board, *proofs.own_win);
    return reply;
  }
  if (tasks.empty() && !proofs.lost.empty()) {
    // Every root loses: play the one whose loss takes the opponent most stones, each measured by both
    // questions so that a loss by fours is never set against one by threats.
    size_t longest = 0;
    int32_t longest_stones = -1;
    for (size_t i = 0; i < proofs.lost.size(); ++i) {
      const LostRoot& root = proofs.lost[i];
      int32_t stones =
          LossLength(state.board, {root.x, root.y}, *state.solver, {kLossLengthNodes, &state.clock, SpentTick(time)});
      if (stones == 0) stones = root.proof.winner_stones;
      record.candidates.push_back({{root.x - 1, root.y - 1}, 0, false, Outcome{WHITE, stones, OutcomeBy::kProof}});
      if (stones > longest_stones) {
        longest_stones = stones;
        longest = i;
      }
    }
    const LostRoot& root = proofs.lost[longest];
    record.rule = DecisionRule::kLongestLoss;
    record.outcome = Outcome{WHITE, longest_stones, OutcomeBy::kProof};
    record.line.push_back({root.x - 1, root.y - 1});
    for (const BoardSquare& square : root.proof.line) record.line.push_back(ToProtocol(square));
    record.solver_milliseconds = state.clock.TickCount() - solver_start;
    state.log("Strong longest loss: " + SquareText(root.x, root.y) + " " + std::to_string(longest_stones));
    return Play(state, record, before, {root.x, root.y}, start_tick);
  }
  record.solver_milliseconds = state.clock.TickCount() - solver_start;

  std::vector<int32_t> roots;
  for (const SearchTask& task : tasks) roots.push_back(StrongBoard::Square(task.x, task.y));
  // The search takes the turn but its last fifth, which is left to check the move it chose.
  TimeControl search_time = time;
  search_time.TimeoutTurn = static_cast<int32_t>(
      kTurnMarginMilliseconds +
      std::max<int64_t>(int64_t{time.TimeoutTurn} - kTurnMarginMilliseconds, 0) * (kCheckShare - 1) / kCheckShare);
  StrongLimits limits;
  Clock& clock = state.clock;
  limits.time_spent = [&clock, &search_time] { return search_time.TurnSpent(clock.TickCount()); };
  uint32_t depth_start = clock.TickCount();
  limits.may_deepen = [&clock, &search_time, &depth_start](int32_t, bool unsettled) {
    const uint32_t now = clock.TickCount();
    const int64_t last = static_cast<int64_t>(now - depth_start);
    depth_start = now;
    // An unsettled choice runs on until the time is spent; a settled one stops when the next depth would not
    // finish in time.
    return unsettled ? !search_time.TurnSpent(now) : MayBeginDeeper(search_time, now, last);
  };
  StrongSearch search(strong.table);
  StrongResult result = search.Run(board, roots, limits);
  int64_t nodes = result.nodes;
  // The chosen move is checked: when the opponent has a proven win after it, it goes from the roots and the
  // rest are searched again, as time allows. A move is never dropped for a last one.
  for (int32_t checks = 0; checks < kMostChecks && roots.size() > 1 && !time.TurnSpent(clock.TickCount()); ++checks) {
    Board after = state.board;
    const BoardSquare chosen = ToBoard(result.move);
    after.at(chosen.x, chosen.y) = BLACK;
    const SolverResult proof =
        state.solver->Solve(after, WHITE, SolverMode::kThreats, {kCheckNodes, &clock, SpentTick(time)});
    record.solver_nodes += proof.nodes;
    if (!proof.proven_win) break;
    state.log("Strong checked: " + SquareText(chosen.x, chosen.y) + " loses in " + std::to_string(proof.winner_stones));
    roots.erase(std::find(roots.begin(), roots.end(), result.move));
    StrongLimits rest = limits;
    rest.time_spent = [&clock, &time] { return time.TurnSpent(clock.TickCount()); };
    rest.may_deepen = [&clock, &time](int32_t, bool) { return !time.TurnSpent(clock.TickCount()); };
    result = search.Run(board, roots, rest);
    nodes += result.nodes;
  }
  record.rule = DecisionRule::kSearch;
  record.searched = true;
  record.depth = result.depth;
  record.nodes = nodes;
  record.time_ran_out = result.time_ran_out;
  for (int32_t square : result.line) record.line.push_back(ToProtocol(ToBoard(square)));
  state.log("Strong: depth " + std::to_string(result.depth) + " score " + std::to_string(result.score) + " nodes " +
            std::to_string(result.nodes));
  return Play(state, record, before, ToBoard(result.move), start_tick);
}

}  // namespace quintet
