#include "search/search_driver.h"

#include <algorithm>
#include <vector>

#include "search/candidates.h"
#include "search/pruned_search.h"
#include "threats/search_position.h"

namespace quintet {
namespace {

constexpr int32_t kSearchDepth = 7;
constexpr int32_t kNoScore = -130;  // best starts here; a candidate must reach it to count
constexpr int32_t kPollMilliseconds = 10;

std::string SquareText(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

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

std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, CandidateList* best_list) {
  const bool node_exact = state.settings.search_mode == SearchMode::kNodeExact;
  return SearchBestMove(state, x, y, node_exact ? RootSearch(SearchWorker) : RootSearch(PrunedSearchWorker), best_list);
}

std::string SearchBestMove(EngineState& state, int32_t x, int32_t y, const RootSearch& root_search,
                           CandidateList* best_list_out) {
  const uint32_t start_tick = state.clock.TickCount();
  const auto start_nodes = static_cast<uint32_t>(state.counters.MinMaxCount.load(std::memory_order_relaxed));

  CandidateList candidates;
  const int32_t n = state.settings.TimeUpFlag.load(std::memory_order_relaxed) == 1
                        ? ListThreatCandidates(state.board, candidates, state.counters)
                        : ListAdjacentCandidates(state.board, candidates);

  // Tasks and the context stay in place until every worker has ended.
  std::vector<SearchTask> tasks(static_cast<size_t>(n));
  std::vector<int32_t> workers(static_cast<size_t>(n), 0);
  state.settings.DepthLimit = kSearchDepth;
  // Only the pruned search uses the table; the node-exact reference never pays for its memory.
  if (state.settings.search_mode == SearchMode::kPruned) state.table.Allocate();
  state.table.NewDecision();
  // Every task holds its square before any worker starts: a pruned worker may search any root.
  for (size_t i = 0; i < tasks.size(); ++i) {
    tasks[i].x = candidates[i].x;
    tasks[i].y = candidates[i].y;
  }
  // Measured once for all the workers, which copy it.
  const SearchPosition root_position(state.board);
  SharedSearch shared(state.table, HardwareThreadCount());
  shared.Roots().Share(tasks.data(), tasks.size(), root_position);  // the node-exact worker ignores it
  const SearchContext context{state.settings, state.counters, state.log, state.clock, &shared, &root_position};

  for (size_t i = 0; i < tasks.size(); ++i) {
    SearchTask& task = tasks[i];
    const Board& board = state.board;
    workers[i] = state.workers.Start([&root_search, &context, &board, &task] { root_search(context, board, task); });
  }

  bool running = true;
  while (running) {
    running = false;
    for (int32_t id : workers) {
      if (state.workers.IsRunning(id)) running = true;
    }
    state.clock.Sleep(kPollMilliseconds);
  }
  state.workers.JoinAll();

  for (const SearchTask& task : tasks) {
    state.log("- " + SquareText(task.x, task.y) + " " + std::to_string(task.score));
    if (task.bound == 1) state.log("Upper bound: " + SquareText(task.x, task.y) + " " + std::to_string(task.score));
  }
  state.log("TIME: " + std::to_string(state.clock.TickCount() - start_tick));

  const CandidateList best_list = FormBestList(tasks);
  // What a face shows of the decision: the search's size and the squares it found best.
  const auto end_nodes = static_cast<uint32_t>(state.counters.MinMaxCount.load(std::memory_order_relaxed));
  state.log("Nodes: " + std::to_string(end_nodes - start_nodes));
  state.log("Depth: " + std::to_string(state.settings.DepthLimit));
  state.log("Time up: " + std::to_string(shared.TimeRanOut() ? 1 : 0));
  std::string best_text = "Best:";
  for (const CandidateSquare& square : best_list) best_text += " " + SquareText(square.x, square.y);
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

  // A recommended square off the play area (none could be picked) is answered but never written.
  if (InPlayArea(play_x, play_y)) state.board.at(play_x, play_y) = BLACK;
  return MoveText(play_x, play_y);
}

}  // namespace quintet
