#include "search/search_driver.h"

#include <algorithm>
#include <vector>

#include "search/candidates.h"
#include "search/minimax.h"
#include "search/pruned_search.h"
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
/// the reply text.
std::string PlayBest(EngineState& state, int32_t x, int32_t y, const std::vector<SearchTask>& tasks, SearchStart start,
                     bool time_ran_out, CandidateList* best_list_out) {
  for (const SearchTask& task : tasks) {
    state.log("- " + SquareText(task.x, task.y) + " " + std::to_string(task.score));
    if (task.bound == 1) state.log("Upper bound: " + SquareText(task.x, task.y) + " " + std::to_string(task.score));
  }
  state.log("TIME: " + std::to_string(state.clock.TickCount() - start.tick));

  const CandidateList best_list = FormBestList(tasks);
  // What a face shows of the decision: the search's size and the squares it found best.
  const auto end_nodes = static_cast<uint32_t>(state.counters.MinMaxCount.load(std::memory_order_relaxed));
  state.log("Nodes: " + std::to_string(end_nodes - start.nodes));
  state.log("Depth: " + std::to_string(state.settings.DepthLimit));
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
    record.candidates.push_back({{task.x - 1, task.y - 1}, task.score, task.bound == 0});
  record.best.clear();
  for (const CandidateSquare& square : best_list) record.best.push_back({square.x - 1, square.y - 1});
  record.depth = state.settings.DepthLimit;
  record.nodes = end_nodes - start.nodes;
  record.milliseconds = state.clock.TickCount() - start.tick;
  record.time_ran_out = time_ran_out;

  // A recommended square off the play area (none could be picked) is answered but never written.
  if (InPlayArea(play_x, play_y)) state.board.at(play_x, play_y) = BLACK;
  return MoveText(play_x, play_y);
}

/// The pruned decision: the pool's threads, the calling thread among them, take the roots from one queue,
/// best first, and the decision goes on as soon as the last root has its score.
std::string SearchOnPool(EngineState& state, int32_t x, int32_t y, CandidateList* best_list_out, int32_t depth_limit) {
  const SearchStart start = NoteStart(state);
  std::vector<SearchTask> tasks = ListRootTasks(state);
  state.settings.DepthLimit = depth_limit;
  state.table.Allocate();  // in case no START came first; without memory the search goes without the table
  state.table.NewDecision();
  // Measured once for all the threads, which copy it.
  const SearchPosition root_position(state.board);
  SharedSearch shared(state.table);
  RootQueue roots;
  roots.Share(tasks.data(), tasks.size(), root_position);
  const SearchContext context{state.settings, state.counters, state.log, state.clock, &shared, &root_position};
  state.pool.Run(roots, context);
  return PlayBest(state, x, y, tasks, start, shared.TimeRanOut(), best_list_out);
}

/// The node-exact driver: one worker per root, all started at once, polled every 10 ms until none runs.
std::string SearchEachRootOnAWorker(EngineState& state, int32_t x, int32_t y, const RootSearch& root_search,
                                    CandidateList* best_list_out, int32_t depth_limit) {
  const SearchStart start = NoteStart(state);
  // Tasks and the context stay in place until every worker has ended.
  std::vector<SearchTask> tasks = ListRootTasks(state);
  std::vector<int32_t> workers(tasks.size(), 0);
  state.settings.DepthLimit = depth_limit;
  state.table.NewDecision();
  const SearchPosition root_position(state.board);
  SharedSearch shared(state.table);
  const SearchContext context{state.settings,
                              state.counters,
                              state.log,
                              state.clock,
                              &shared,
                              &root_position,
                              state.search_settings.RescanEveryNode};

  WorkersJoined joined(state.root_workers);  // on a throw too: the workers use this frame's tasks and context
  for (size_t i = 0; i < tasks.size(); ++i) {
    SearchTask& task = tasks[i];
    const Board& board = state.board;
    workers[i] =
        state.root_workers.Start([&root_search, &context, &board, &task] { root_search(context, board, task); });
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
  return PlayBest(state, x, y, tasks, start, shared.TimeRanOut(), best_list_out);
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

std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, CandidateList* best_list, int32_t depth_limit) {
  if (state.search_settings.search_mode == SearchMode::kPruned)
    return SearchOnPool(state, x, y, best_list, depth_limit);
  return SearchEachRootOnAWorker(state, x, y, SearchWorker, best_list, depth_limit);
}

std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, const RootSearch& root_search,
                           CandidateList* best_list) {
  return SearchEachRootOnAWorker(state, x, y, root_search, best_list, kSearchDepth);
}

}  // namespace quintet
