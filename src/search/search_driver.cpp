#include "search/search_driver.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "search/candidates.h"
#include "search/deep_time.h"
#include "search/minimax.h"
#include "search/pruned_search.h"
#include "search/root_proofs.h"
#include "threats/search_position.h"

namespace quintet {
namespace {

constexpr int32_t kNoScore = -130;  // best starts here; a candidate must reach it to count
constexpr int32_t kPollMilliseconds = 10;

/// When a decision's search began: the tick and the node count, for its time and its size.
struct SearchStart {
  uint32_t tick;
  uint32_t nodes;
};

SearchStart NoteStart(EngineState& state) {
  return {state.clock.TickCount(), static_cast<uint32_t>(state.counters.MinMaxCount.load(std::memory_order_relaxed))};
}

/// The root tasks of a decision, all scores 0: threat squares once a search has run out of time, else the
/// squares adjacent to a stone.
std::vector<SearchTask> ListRootTasks(EngineState& state) {
  CandidateList candidates;
  if (state.settings.TimeUpFlag.load(std::memory_order_relaxed) == 1) {
    ListThreatCandidates(state.board, candidates, state.counters);
  } else {
    ListAdjacentCandidates(state.board, candidates);
  }
  std::vector<SearchTask> tasks(candidates.size());
  for (size_t i = 0; i < tasks.size(); ++i) {
    tasks[i].x = candidates[i].x;
    tasks[i].y = candidates[i].y;
  }
  return tasks;
}

/// Logs every score (and which are only bounds), the time taken, the search's size and the best list, and
/// plays the recommended square when it is among the best, else one of the best drawn at random; returns
/// the reply text. depth: the plies of the search whose scores these are.
std::string PlayBest(EngineState& state, int32_t x, int32_t y, const std::vector<SearchTask>& tasks, SearchStart start,
                     int32_t depth, bool time_ran_out, CandidateList* best_list_out) {
  for (const SearchTask& task : tasks) {
    state.log("- " + SquareText(task.x, task.y) + " " + std::to_string(task.score));
    if (task.bound == 1) state.log("Upper bound: " + SquareText(task.x, task.y) + " " + std::to_string(task.score));
  }
  state.log("TIME: " + std::to_string(state.clock.TickCount() - start.tick));

  const CandidateList best_list = FormBestList(tasks);
  // What a face shows of the decision: the search's size and the squares it found best.
  const auto end_nodes = static_cast<uint32_t>(state.counters.MinMaxCount.load(std::memory_order_relaxed));
  state.log("Nodes: " + std::to_string(end_nodes - start.nodes));
  state.log("Depth: " + std::to_string(depth));
  state.log("Time up: " + std::to_string(time_ran_out ? 1 : 0));
  std::string best_text = "Best:";
  for (const CandidateSquare& square : best_list) best_text.append(" ").append(SquareText(square.x, square.y));
  state.log(best_text);
  if (best_list_out != nullptr) *best_list_out = best_list;
  const auto m = static_cast<int32_t>(best_list.size());

  int32_t play_x = x;
  int32_t play_y = y;
  bool recommended_is_best = false;
  for (const CandidateSquare& square : best_list) {
    if (square.x == x && square.y == y) recommended_is_best = true;
  }
  if (m == 0) {
    state.log("Tmpcount = 0 " + SquareText(x, y));
  } else if (recommended_is_best) {
    state.log("Matched " + SquareText(x, y));
  } else {
    const size_t r = DrawIndex(state.random, best_list.size());
    play_x = best_list[r].x;
    play_y = best_list[r].y;
    state.log("Recursed " + SquareText(play_x, play_y) + " " + std::to_string(m) + " " + std::to_string(r + 1));
  }

  DecisionRecord& record = state.last_decision;
  record.rule = recommended_is_best || m == 0 ? DecisionRule::kThreatSquare : DecisionRule::kSearch;
  record.move = {play_x - 1, play_y - 1};
  record.searched = true;
  record.candidates.clear();
  for (const SearchTask& task : tasks)
    record.candidates.push_back({{task.x - 1, task.y - 1}, task.score, task.bound == 0, std::nullopt});
  record.best.clear();
  for (const CandidateSquare& square : best_list) record.best.push_back({square.x - 1, square.y - 1});
  record.line.clear();
  const auto played = std::find_if(tasks.begin(), tasks.end(), [play_x, play_y](const SearchTask& task) {
    return task.x == play_x && task.y == play_y;
  });
  if (played != tasks.end() && !played->line.empty()) {
    for (const CandidateSquare& square : played->line) record.line.push_back({square.x - 1, square.y - 1});
  } else {
    record.line.push_back(record.move);  // a square no root search stood for
  }
  record.depth = depth;
  record.nodes = end_nodes - start.nodes;
  record.milliseconds = state.clock.TickCount() - start.tick;
  record.time_ran_out = time_ran_out;
  record.outcome.reset();

  // A recommended square off the play area (none could be picked) is answered but never written.
  if (InPlayArea(play_x, play_y)) state.board.at(play_x, play_y) = BLACK;
  return MoveText(play_x, play_y);
}

/// Plays what the solver decided with no search: the first move of the engine's proven win, or, when every
/// root loses, the root whose loss is longest (the most opponent stones in its line; the first in root order
/// on a tie). Fills the record and returns the reply text.
std::string PlayProof(EngineState& state, const RootProofs& proofs, SearchStart start) {
  DecisionRecord& record = state.last_decision;
  record.searched = false;
  record.candidates.clear();
  record.best.clear();
  record.line.clear();
  record.depth = 0;
  record.nodes = 0;
  record.time_ran_out = false;
  const SolverResult* line = nullptr;
  BoardSquare play;
  if (proofs.own_win) {
    line = &*proofs.own_win;
    play = line->first_move();
    record.rule = DecisionRule::kProvenWin;
    record.outcome = Outcome{BLACK, line->winner_stones, OutcomeBy::kProof};
    state.log("Proven win: " + SquareText(play.x, play.y) + " " + std::to_string(line->winner_stones));
  } else {
    const LostRoot* longest = &proofs.lost.front();
    for (const LostRoot& root : proofs.lost) {
      if (root.proof.winner_stones > longest->proof.winner_stones) longest = &root;
      record.candidates.push_back(
          {{root.x - 1, root.y - 1}, kNoScore, false, Outcome{WHITE, root.proof.winner_stones, OutcomeBy::kProof}});
    }
    line = &longest->proof;
    play = {longest->x, longest->y};
    record.rule = DecisionRule::kLongestLoss;
    record.outcome = Outcome{WHITE, longest->proof.winner_stones, OutcomeBy::kProof};
    record.line.push_back({play.x - 1, play.y - 1});
    state.log("Longest loss: " + SquareText(play.x, play.y) + " " + std::to_string(longest->proof.winner_stones));
  }
  for (const BoardSquare& square : line->line) record.line.push_back({square.x - 1, square.y - 1});
  record.move = {play.x - 1, play.y - 1};
  record.best.push_back(record.move);
  record.milliseconds = state.clock.TickCount() - start.tick;
  state.board.at(play.x, play.y) = BLACK;
  return MoveText(play.x, play.y);
}

/// Scores every task at settings.DepthLimit against settings' turn time, and returns whether the time ran out
/// (a worker that finds it so raises settings.TimeUpFlag). The pruned search runs on state.pool, the calling
/// thread included, and ends as soon as the last root has its score; the node-exact one (or root_search, when
/// given) starts one worker per root and polls them every 10 ms until none runs.
bool ScoreRoots(EngineState& state, std::vector<SearchTask>& tasks, Settings& settings,
                const SearchPosition& root_position, const RootSearch* root_search) {
  SharedSearch shared(state.table);
  if (root_search == nullptr && state.search_settings.search_mode == SearchMode::kPruned) {
    RootQueue roots;
    roots.Share(tasks.data(), tasks.size(), root_position);
    const SearchContext context{settings, state.counters, state.log, state.clock, &shared, &root_position};
    state.pool.Run(roots, context);
    return shared.TimeRanOut();
  }

  const RootSearch& search = root_search != nullptr ? *root_search : RootSearch(SearchWorker);
  // Tasks and the context stay in place until every worker has ended.
  std::vector<int32_t> workers(tasks.size(), 0);
  const SearchContext context{
      settings, state.counters, state.log, state.clock, &shared, &root_position, state.search_settings.RescanEveryNode};
  WorkersJoined joined(state.root_workers);  // on a throw too: the workers use this frame's tasks and context
  for (size_t i = 0; i < tasks.size(); ++i) {
    SearchTask& task = tasks[i];
    const Board& board = state.board;
    workers[i] = state.root_workers.Start([&search, &context, &board, &task] { search(context, board, task); });
  }

  bool running = true;
  while (running) {
    running = false;
    for (int32_t id : workers) {
      if (state.root_workers.IsRunning(id)) running = true;
    }
    state.clock.Sleep(kPollMilliseconds);
  }
  joined.JoinNow();
  return shared.TimeRanOut();
}

/// The deep level: after the kSearchDepth search has scored tasks, searches two plies deeper at a time up to
/// max_depth while the deep level's time allows (MayBeginDeeper), and keeps the scores of the
/// deepest search that finished in tasks. A deeper search stops when that time is spent and is then thrown
/// away. It runs against settings of its own, so running out raises no TimeUpFlag and the next decision's
/// roots stay as they are. Returns the depth of the scores in tasks.
int32_t SearchDeeper(EngineState& state, std::vector<SearchTask>& tasks, const SearchPosition& root_position,
                     const TimeControl& deep_time, int32_t max_depth, int64_t last_milliseconds) {
  int32_t depth = kSearchDepth;
  for (int32_t next = depth + 2; next <= max_depth; next += 2) {
    if (!MayBeginDeeper(deep_time, state.clock.TickCount(), last_milliseconds)) {
      state.log("Deeper: " + std::to_string(next) + " not begun");
      break;
    }
    state.log("Deeper: " + std::to_string(next) + " begun");
    Settings deeper(deep_time, next);
    // The best of the last finished depth first: the deeper search's floor rises at once.
    std::vector<SearchTask> deeper_tasks = tasks;
    std::stable_sort(deeper_tasks.begin(), deeper_tasks.end(),
                     [](const SearchTask& a, const SearchTask& b) { return a.score > b.score; });
    for (SearchTask& task : deeper_tasks) {
      task.score = task.bound = 0;
      task.line.clear();
    }
    const uint32_t begun = state.clock.TickCount();
    if (ScoreRoots(state, deeper_tasks, deeper, root_position, nullptr)) {
      state.log("Deeper: " + std::to_string(next) + " stopped");
      break;
    }
    last_milliseconds = state.clock.TickCount() - begun;
    state.log("Deeper: " + std::to_string(next) + " done " + std::to_string(last_milliseconds));
    tasks = std::move(deeper_tasks);
    depth = next;
  }
  return depth;
}

/// One decision: the roots, then one search at depth_limit, or at the level's depth (see SearchBestMove).
std::string Decide(EngineState& state, int32_t x, int32_t y, CandidateList* best_list_out,
                   std::optional<int32_t> depth_limit, const RootSearch* root_search) {
  const SearchStart start = NoteStart(state);
  std::vector<SearchTask> tasks = ListRootTasks(state);
  // A level set in place (not through INFO or the command line) is read as they read it.
  const int32_t level = LevelFromNumber(state.search_settings.max_depth).value_or(kSearchDepth);
  const int32_t first_depth = depth_limit.value_or(std::min(level, kSearchDepth));
  state.settings.DepthLimit = first_depth;
  const bool pruned = root_search == nullptr && state.search_settings.search_mode == SearchMode::kPruned;
  if (pruned) state.table.Allocate();  // in case no START came first; without memory the search goes without it
  state.table.NewDecision();
  // Measured once for all the threads, which copy it.
  const SearchPosition root_position(state.board);
  const bool deep = !depth_limit && root_search == nullptr && level > kSearchDepth;
  if (!deep) {
    const bool time_ran_out = ScoreRoots(state, tasks, state.settings, root_position, root_search);
    return PlayBest(state, x, y, tasks, start, first_depth, time_ran_out, best_list_out);
  }
  // The deep level's turn may be shorter than TimeoutTurn (a game's time running low), for its first search too.
  const TimeControl deep_time = ForDeepLevel(state.settings);
  if (!state.solver) state.solver = std::make_unique<ThreatSolver>();
  const uint32_t solver_start = state.clock.TickCount();
  RootProofs proofs = ProveRoots(state.board, tasks, *state.solver, state.clock, deep_time, state.log);
  const auto solver_milliseconds = static_cast<int64_t>(state.clock.TickCount() - solver_start);
  if (proofs.own_win || (tasks.empty() && !proofs.lost.empty())) {
    std::string reply = PlayProof(state, proofs, start);
    state.last_decision.solver_nodes = proofs.nodes;
    state.last_decision.solver_milliseconds = solver_milliseconds;
    return reply;
  }
  Settings first(deep_time, first_depth);
  const bool time_ran_out = ScoreRoots(state, tasks, first, root_position, nullptr);
  int32_t depth = first_depth;
  if (time_ran_out) {
    state.settings.TimeUpFlag.store(1, std::memory_order_relaxed);
  } else {
    depth = SearchDeeper(state, tasks, root_position, deep_time, level, state.clock.TickCount() - start.tick);
  }
  std::string reply = PlayBest(state, x, y, tasks, start, depth, time_ran_out, best_list_out);
  state.last_decision.solver_nodes = proofs.nodes;
  state.last_decision.solver_milliseconds = solver_milliseconds;
  return reply;
}

}  // namespace

CandidateList FormBestList(const std::vector<SearchTask>& tasks) {
  int32_t best = kNoScore;
  for (const SearchTask& task : tasks) best = std::max(best, task.score);
  CandidateList best_list;
  for (const SearchTask& task : tasks) {
    if (task.score == best) best_list.push_back({task.x, task.y});
  }
  return best_list;
}

std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, CandidateList* best_list,
                           std::optional<int32_t> depth_limit) {
  return Decide(state, x, y, best_list, depth_limit, nullptr);
}

std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, const RootSearch& root_search,
                           CandidateList* best_list) {
  return Decide(state, x, y, best_list, kSearchDepth, &root_search);
}

}  // namespace quintet
