/*
 * Benches the engine's move decision: each position is replayed line by line into a fresh
 * EngineState through a CommandLoop, whose decision callback times ThinkAsChosen and fills a
 * BenchResult from the state's counters and last decision. RunBench, RunBenchCompare and
 * RunComparison call RunBenchPosition for every position, write one fixed-width table row each and
 * then their sums. EndNotingLauncher sits between the engine and the real launcher and records
 * when the last worker ended, so a search's own time can be told apart from the whole decision's.
 * ReadBenchPositions and WriteBenchPositions turn positions into the BOARD text form and back.
 */
#include "bench/bench_runner.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string_view>
#include <utility>

#include "decision/think.h"
#include "platform/line_io.h"
#include "platform/random_source.h"
#include "platform/thread_count.h"
#include "platform/worker_launcher.h"
#include "protocol/command_loop.h"
#include "protocol/engine_move.h"
#include "search/candidates.h"
#include "search/engine_state.h"
#include "search/search_driver.h"

namespace quintet {
namespace {

// Each RunBenchPosition seeds a new SeededRandom with this, so any random choice repeats from run
// to run and the node totals can serve as signatures.
constexpr uint32_t kBenchSeed = 20240601;  // every position starts the generator here
// Sent as the INFO timeout_turn value when the level gives no turn time: the largest int32_t
// millisecond count.
constexpr int32_t kNeverTimeUp = std::numeric_limits<int32_t>::max();

/// Keeps the last reply the engine wrote.
class LastLineOutput final : public LineOutput {
 public:
  // Each reply overwrites the one before, so after all lines are handled this holds the engine's
  // last reply, which RunBenchPosition takes as its move.
  void WriteLine(std::string_view text) override { last = text; }
  std::string last;
};

/// The engine's clock without its pauses. With the workers run inline every search has ended before the
/// driver first polls them, so its polling pause would only add the same 10 ms to both timings.
class ClockWithoutPauses final : public Clock {
 public:
  explicit ClockWithoutPauses(Clock& clock) : clock_(clock) {}
  uint32_t TickCount() override { return clock_.TickCount(); }
  // Pauses are dropped while ticks and microseconds still come from the wrapped clock, so the
  // timings keep their source but lose the poll wait.
  void Sleep(int32_t) override {}
  int64_t Microseconds() override { return clock_.Microseconds(); }

 private:
  Clock& clock_;
};

// Strips spaces, tabs and carriage returns from both ends, so "  BOARD\r" gives "BOARD"; a line of
// only these gives an empty view. The result points into the caller's string and is valid only as
// long as that string is.
std::string_view Trimmed(std::string_view line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

// For the threaded pruned search the count comes from HardwareThreadCount: with 8 it reads "8
// threads (the calling thread and 7 kept)".
std::string ModeText(BenchMode mode, SearchMode search) {
  if (mode == BenchMode::kSingle) return "single thread";
  if (search == SearchMode::kNodeExact) return "one thread per root candidate";
  const int32_t threads = HardwareThreadCount();
  return std::to_string(threads) + " threads (the calling thread and " + std::to_string(threads - 1) + " kept)";
}

/// Microseconds as milliseconds with one decimal: "12.3".
std::string Milliseconds(int64_t microseconds) {
  std::ostringstream text;
  // 12345 microseconds gives "12.3"; fixed notation keeps the one decimal even for whole values
  // ("5.0").
  text << std::fixed << std::setprecision(1) << static_cast<double>(microseconds) / 1000.0;
  return text.str();
}

/// "12.3x": how many times the first figure is the second, one decimal.
std::string Ratio(int64_t reference, int64_t measured) {
  // A zero or negative divisor prints "-" instead of dividing; Ratio(300, 100) gives "3.0x".
  if (measured <= 0) return "-";
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << static_cast<double>(reference) / static_cast<double>(measured) << "x";
  return text.str();
}

bool SameSquares(const CandidateList& a, const CandidateList& b) {
  // The four-iterator std::equal also demands equal lengths, and only x and y are compared, in
  // order; two empty lists count as the same.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const CandidateSquare& p, const CandidateSquare& q) { return p.x == q.x && p.y == q.y; });
}

/// Runs the workers on another launcher and notes when the last root of a decision had its score, so that a
/// timing can leave out what the driver spends around the search: the node-exact driver notices its workers'
/// end only at its next 10 ms poll. A worker's end is noted when it returns; in the pruned search the calling
/// thread also searches, until it waits for the helpers (JoinAll).
class EndNotingLauncher final : public WorkerLauncher {
 public:
  EndNotingLauncher(WorkerLauncher& inner, Clock& clock) : inner_(inner), clock_(clock) {}

  // The entry is wrapped so that NoteEnd runs right after it returns, on the worker's own thread;
  // started_ tells MicrosecondsSince that a worker ran.
  int32_t Start(std::function<void()> entry) override {
    started_ = true;
    return inner_.Start([this, entry = std::move(entry)] {
      entry();
      NoteEnd();
    });
  }
  bool IsRunning(int32_t id) const override { return inner_.IsRunning(id); }
  void JoinAll() override {
    // In the pruned search the calling thread searches until it gets here, so its end is noted
    // before waiting for the helpers, whose own ends are noted as they return.
    if (caller_searches_) NoteEnd();
    inner_.JoinAll();
  }

  /// From start to the end of the last root, in the clock's microseconds; nothing when no worker ran.
  std::optional<int64_t> MicrosecondsSince(int64_t start) const {
    // With no worker started, RunBenchPosition falls back to the whole decision's time through
    // value_or.
    if (!started_) return std::nullopt;
    return last_end_.load(std::memory_order_relaxed) - start;
  }
  /// Forgets the ends noted so far; caller_searches: the calling thread searches until JoinAll.
  void Restart(int64_t start, bool caller_searches) {
    // Called right before each decision; last_end_ starts at the decision's start, so a decision
    // whose workers end instantly measures about zero.
    timing_ = true;
    started_ = false;
    caller_searches_ = caller_searches;
    last_end_.store(start, std::memory_order_relaxed);
  }

 private:
  void NoteEnd() {
    if (!timing_) return;  // the pool's start, before the first decision
    const int64_t now = clock_.Microseconds();
    // Keeps the latest end across threads: a failed compare_exchange_weak reloads seen, and the
    // loop stops once seen holds a time at or after now.
    int64_t seen = last_end_.load(std::memory_order_relaxed);
    while (now > seen && !last_end_.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
  }

  WorkerLauncher& inner_;
  Clock& clock_;
  bool timing_ = false;  // from the first Restart on
  bool started_ = false;
  bool caller_searches_ = false;
  std::atomic<int64_t> last_end_{0};
};

/// The squares in protocol coordinates: "[9,9 10,12]".
std::string SquaresText(const CandidateList& squares) {
  // The separator goes in only once something follows the "["; an empty list gives "[]".
  std::string text = "[";
  for (const CandidateSquare& square : squares) {
    if (text.size() > 1) text += " ";
    text += MoveText(square.x, square.y);
  }
  return text + "]";
}

/// The threads of the threaded bench decisions, as the engine has them: the pruned search's pool, kept for
/// the whole process, and apart from it the node-exact search's thread per root, which end with each
/// decision, so that the threads alive after a run are the pool's.
ThreadLauncher& PoolThreads() {
  // Built on first use and shared by every pruned threaded RunBenchPosition call for the rest of
  // the process.
  static ThreadLauncher threads;
  return threads;
}
ThreadLauncher& RootThreads() {
  // The kOneRound life goes with the per-decision root threads.
  static ThreadLauncher threads(ThreadLauncher::ThreadLife::kOneRound);
  return threads;
}

}  // namespace

BenchResult RunBenchPosition(const BenchPosition& position, BenchMode mode, Clock& clock, SearchMode search_mode,
                             BenchEvaluation evaluation, const BenchLevel& level) {
  SeededRandom random(kBenchSeed);
  InlineLauncher single;
  // Picked even in the single mode; it is only used when the mode is kThreads.
  ThreadLauncher& threads = search_mode == SearchMode::kPruned ? PoolThreads() : RootThreads();
  // The static_cast gives both branches of the conditional the same WorkerLauncher& type; the
  // wrapper is what EngineState runs its workers on.
  EndNotingLauncher workers(mode == BenchMode::kSingle ? static_cast<WorkerLauncher&>(single) : threads, clock);
  EngineState state(clock, random, workers);
  state.search_settings.search_mode = search_mode;
  // 1 turns on the full rescan at every node, 0 keeps the incremental evaluation.
  state.search_settings.RescanEveryNode = evaluation == BenchEvaluation::kRescan ? 1 : 0;
  state.search_settings.max_depth = level.max_depth;
  // Taking the table's memory and starting the pool are the engine's start-up work, not the decision's.
  if (search_mode == SearchMode::kPruned) {
    state.table.Allocate();
    state.pool.Prepare();
  }

  BenchResult result;
  result.name = position.name;
  // Hands the decision a search whose best list lands in result.best_list.
  const MoveSearch search = [&state, &result](int32_t x, int32_t y) {
    return SearchBestMove(state, x, y, &result.best_list);
  };
  LastLineOutput output;
  // The decision callback the loop runs when it needs a move; its return value is the move the
  // loop replies with.
  CommandLoop loop(state, output, [&state, &search, &result, &workers, search_mode] {
    CandidateList roots;
    // Root candidates are counted on the board as the decision sees it, before the timer starts,
    // so listing them is not timed.
    result.root_candidates = ListAdjacentCandidates(state.board, roots);
    const int64_t start = state.clock.Microseconds();
    // Restarted per decision so ends noted for anything before it, such as the pool's start, do
    // not count.
    workers.Restart(start, search_mode == SearchMode::kPruned);
    std::string move = ThinkAsChosen(state, search, state.last_decision);
    result.microseconds = state.clock.Microseconds() - start;
    result.search_microseconds = workers.MicrosecondsSince(start).value_or(result.microseconds);
    // Rounds to the nearest millisecond: 1499 microseconds gives 1, 1500 gives 2.
    result.milliseconds = (result.microseconds + 500) / 1000;
    result.search_milliseconds = (result.search_microseconds + 500) / 1000;
    return move;
  });

  // Sent before the position's lines so the turn time is in force when the DONE line leads to the
  // decision.
  loop.HandleLine("INFO timeout_turn " + std::to_string(level.turn_milliseconds.value_or(kNeverTimeUp)));
  // Lines go in as stored, BOARD first; the position's decision happens inside this loop.
  for (const std::string& line : position.lines) loop.HandleLine(line);

  // Read after every line has been handled, from the state built for this position alone.
  result.nodes = state.counters.MinMaxCount.load();
  // Depth stays 0 when the decision ran no search, which RunBench uses to leave it out of the
  // mean.
  if (state.last_decision.searched) result.depth = state.last_decision.depth;
  result.rule = DecisionRuleName(state.last_decision.rule);
  result.solver_nodes = state.last_decision.solver_nodes;
  result.solver_milliseconds = state.last_decision.solver_milliseconds;
  result.move = output.last;
  // Any nonzero TimeUpFlag marks the run, and the table then flags the row.
  result.time_ran_out = state.settings.TimeUpFlag.load() != 0;
  return result;
}

BenchTotals RunBench(const std::vector<BenchPosition>& positions, BenchMode mode, Clock& clock, std::ostream& out,
                     SearchMode search, const BenchLevel& level) {
  const bool threaded = mode == BenchMode::kThreads;
  // Depth columns appear for any level other than the engine's own with no time limit.
  const bool show_depth = !level.IsDefault();
  const bool show_solver = level.max_depth > kSearchDepth;  // only the deep levels ask the solver
  out << "Quintet bench: " << positions.size() << " positions, " << ModeText(mode, search) << ", "
      << (search == SearchMode::kPruned ? "pruned search" : "node-exact search");
  if (show_depth) {
    out << ", level " << level.max_depth << ", "
        << (level.turn_milliseconds ? std::to_string(*level.turn_milliseconds) + " ms per move" : "no time limit");
  }
  out << "\n";
  // The threaded table shows decision and search times in tenths of a millisecond; the single one
  // shows whole milliseconds.
  out << (threaded ? "   #  position              roots       nodes  decision ms  search ms  "
                   : "   #  position              roots       nodes       ms  ")
      << (show_solver  ? "depth  solver nodes  solver ms  move  rule\n"
          : show_depth ? "depth  move\n"
                       : "move\n");

  BenchTotals totals;
  // The total time spans the whole loop with TickCount, so it includes each position's engine
  // setup and replay, not only the decisions.
  const uint32_t start = clock.TickCount();
  for (size_t i = 0; i < positions.size(); ++i) {
    const BenchResult result =
        RunBenchPosition(positions[i], mode, clock, search, BenchEvaluation::kIncremental, level);
    out << std::setw(4) << i + 1 << "  " << std::left << std::setw(20) << result.name << std::right << std::setw(7)
        << result.root_candidates << std::setw(12) << result.nodes;
    if (threaded) {
      out << std::setw(13) << Milliseconds(result.microseconds) << std::setw(11)
          << Milliseconds(result.search_microseconds);
    } else {
      out << std::setw(9) << result.milliseconds;
    }
    if (show_depth) out << std::setw(7) << result.depth;
    if (show_solver) out << std::setw(14) << result.solver_nodes << std::setw(11) << result.solver_milliseconds;
    out << "  " << result.move << (show_solver ? "  " + result.rule : "")
        << (result.time_ran_out ? "  TIME RAN OUT" : "") << "\n";
    // Only these two rule names count as solver decisions.
    if (result.rule == "proven-win" || result.rule == "longest-loss") ++totals.solver_decided;
    totals.solver_nodes += result.solver_nodes;
    totals.solver_milliseconds += result.solver_milliseconds;
    if (result.depth > 0) {
      ++totals.searched;
      totals.depth_sum += result.depth;
    }
    totals.nodes += result.nodes;
    totals.time_ran_out = totals.time_ran_out || result.time_ran_out;
    totals.decision_microseconds += result.microseconds;
    totals.search_microseconds += result.search_microseconds;
  }
  // Unsigned subtraction of the two tick counts gives the right span even if the counter wraps in
  // between.
  totals.milliseconds = clock.TickCount() - start;
  // 50000 nodes in 250 ms gives 200000; a run under one tick gives 0 instead of dividing by zero.
  totals.nodes_per_second = totals.milliseconds > 0 ? totals.nodes * 1000 / totals.milliseconds : 0;

  // Only the engine's own level with no time limit gives the signatures.
  const std::string nodes_label =
      show_depth ? "Total nodes (level " + std::to_string(level.max_depth) + "):" : "Total nodes (signature):";
  out << "\n" << std::left << std::setw(25) << nodes_label << std::right << totals.nodes << "\n";
  out << "Total time (ms):         " << totals.milliseconds << "\n";
  if (show_solver) {
    out << "Solver decided:          " << totals.solver_decided << " of " << positions.size() << " decisions\n";
    out << "Solver nodes, ms:        " << totals.solver_nodes << ", " << totals.solver_milliseconds << "\n";
  }
  out << "Nodes per second:        " << totals.nodes_per_second << "\n";
  if (threaded) {
    // What a manager waits for against what the search itself takes: the difference is the driver's waiting
    // (its polling, for the node-exact search) and the move decision around the search.
    out << "Decision time (ms):      " << Milliseconds(totals.decision_microseconds) << "\n";
    out << "Search time (ms):        " << Milliseconds(totals.search_microseconds) << " (decisions take "
        << Ratio(totals.decision_microseconds, totals.search_microseconds) << ")\n";
    // ProcessThreadCount may give nothing, printed as "unknown".
    totals.threads_alive = ProcessThreadCount();
    out << "Threads alive after the run: "
        << (totals.threads_alive ? std::to_string(*totals.threads_alive) : std::string("unknown")) << " ("
        << HardwareThreadCount() << " cores)\n";
  }
  // Guarded so the mean never divides by zero; a depth sum of 27 over 4 searches prints 6.75.
  if (show_depth && totals.searched > 0) {
    out << "Mean depth played:       " << std::fixed << std::setprecision(2)
        << static_cast<double>(totals.depth_sum) / totals.searched << " over " << totals.searched << " searches\n";
  }
  if (totals.time_ran_out) out << "Time ran out in a search: these nodes are no signature.\n";
  return totals;
}

CompareTotals RunBenchCompare(const std::vector<BenchPosition>& positions, BenchMode mode, Clock& clock,
                              std::ostream& out, const BenchLevel& level) {
  // The single mode runs both searches on the calling thread, so one description serves both.
  const std::string mode_text = mode == BenchMode::kSingle
                                    ? ModeText(mode, SearchMode::kPruned)
                                    : "threaded (node-exact: " + ModeText(mode, SearchMode::kNodeExact) +
                                          "; pruned: " + ModeText(mode, SearchMode::kPruned) + ")";
  out << "Quintet bench: " << positions.size() << " positions, " << mode_text
      << ", node-exact search against pruned search";
  if (!level.IsDefault()) out << ", level " << level.max_depth;
  out << "\n";
  out << "   #  position              roots  exact nodes pruned nodes  ratio  exact ms pruned ms  ratio  move"
         "   best list\n";

  CompareTotals totals;
  for (size_t i = 0; i < positions.size(); ++i) {
    // Each search gets its own fresh engine through RunBenchPosition, node-exact first, then
    // pruned.
    const BenchResult exact =
        RunBenchPosition(positions[i], mode, clock, SearchMode::kNodeExact, BenchEvaluation::kIncremental, level);
    const BenchResult pruned =
        RunBenchPosition(positions[i], mode, clock, SearchMode::kPruned, BenchEvaluation::kIncremental, level);
    // A position agrees only when both the best lists, square by square, and the replies match.
    const bool agree = SameSquares(exact.best_list, pruned.best_list) && exact.move == pruned.move;
    const bool time_ran_out = exact.time_ran_out || pruned.time_ran_out;
    // Per-position ratios use the search times, which leave out the node-exact driver's polling; a
    // pruned search under half a millisecond rounds to 0 and prints "-".
    out << std::setw(4) << i + 1 << "  " << std::left << std::setw(20) << exact.name << std::right << std::setw(7)
        << exact.root_candidates << std::setw(13) << exact.nodes << std::setw(13) << pruned.nodes << std::setw(7)
        << Ratio(exact.nodes, pruned.nodes) << std::setw(10) << exact.search_milliseconds << std::setw(10)
        << pruned.search_milliseconds << std::setw(7) << Ratio(exact.search_milliseconds, pruned.search_milliseconds)
        << "  " << std::left << std::setw(7) << pruned.move << std::right
        << (agree ? "  same (" + std::to_string(exact.best_list.size()) + ")"
                  : "  DIFFERENT: exact " + SquaresText(exact.best_list) + " " + exact.move + ", pruned " +
                        SquaresText(pruned.best_list) + " " + pruned.move)
        << (time_ran_out ? "  TIME RAN OUT" : "") << "\n";
    totals.node_exact.nodes += exact.nodes;
    // milliseconds here sums search times, while decision_milliseconds sums the whole decisions.
    totals.node_exact.milliseconds += exact.search_milliseconds;
    totals.node_exact.decision_milliseconds += exact.milliseconds;
    totals.node_exact.time_ran_out = totals.node_exact.time_ran_out || exact.time_ran_out;
    totals.pruned.nodes += pruned.nodes;
    totals.pruned.milliseconds += pruned.search_milliseconds;
    totals.pruned.decision_milliseconds += pruned.milliseconds;
    totals.pruned.time_ran_out = totals.pruned.time_ran_out || pruned.time_ran_out;
    if (!agree) ++totals.disagreements;
  }
  for (BenchTotals* each : {&totals.node_exact, &totals.pruned}) {
    // Nodes per second for each search come from its search time, not its decision time.
    each->nodes_per_second = each->milliseconds > 0 ? each->nodes * 1000 / each->milliseconds : 0;
  }

  out << "\n                      node-exact       pruned   ratio\n";
  out << "Total nodes:       " << std::setw(13) << totals.node_exact.nodes << std::setw(13) << totals.pruned.nodes
      << std::setw(8) << Ratio(totals.node_exact.nodes, totals.pruned.nodes) << "\n";
  out << "Search time (ms):  " << std::setw(13) << totals.node_exact.milliseconds << std::setw(13)
      << totals.pruned.milliseconds << std::setw(8) << Ratio(totals.node_exact.milliseconds, totals.pruned.milliseconds)
      << "\n";
  out << "Decision time (ms):" << std::setw(13) << totals.node_exact.decision_milliseconds << std::setw(13)
      << totals.pruned.decision_milliseconds << std::setw(8)
      << Ratio(totals.node_exact.decision_milliseconds, totals.pruned.decision_milliseconds) << "\n";
  out << "Nodes per second:  " << std::setw(13) << totals.node_exact.nodes_per_second << std::setw(13)
      << totals.pruned.nodes_per_second << "\n";
  // Each disagreeing position is counted once, whether the lists, the moves or both differ.
  out << (totals.disagreements == 0
              ? "Best lists and moves agree on every position.\n"
              : "Best lists or moves DIFFER on " + std::to_string(totals.disagreements) + " positions.\n");
  if (totals.node_exact.time_ran_out || totals.pruned.time_ran_out) {
    out << "Time ran out in a search: these figures compare nothing.\n";
  }
  return totals;
}

bool RunComparison(const std::vector<BenchPosition>& positions, Clock& engine_clock, std::ostream& out) {
  // The wrapped clock drops the driver's polling pause from both timings, so the ratio compares
  // the evaluations alone.
  ClockWithoutPauses clock(engine_clock);
  out << "Quintet bench comparison: " << positions.size()
      << " positions, single thread, node-exact search, board rescanned at every node vs incremental\n";
  out << "   #  position                    nodes  rescan ms  incr. ms   ratio  move   agree\n";

  bool all_agree = true;
  bool time_ran_out = false;
  int64_t nodes = 0;
  int64_t rescan_milliseconds = 0;
  int64_t incremental_milliseconds = 0;
  auto ratio = [](int64_t slow, int64_t fast) {
    // The faster time is clamped to at least 1 ms, so 120 ms against 0 ms reads 120.0 rather than
    // dividing by zero.
    return static_cast<double>(slow) / static_cast<double>(std::max<int64_t>(fast, 1));
  };
  for (size_t i = 0; i < positions.size(); ++i) {
    const BenchResult rescan =
        RunBenchPosition(positions[i], BenchMode::kSingle, clock, SearchMode::kNodeExact, BenchEvaluation::kRescan);
    const BenchResult incremental = RunBenchPosition(positions[i], BenchMode::kSingle, clock, SearchMode::kNodeExact,
                                                     BenchEvaluation::kIncremental);
    // Agreement needs equal node counts as well as the same move, so both evaluations must walk a
    // tree of the same size.
    const bool agree = rescan.nodes == incremental.nodes && rescan.move == incremental.move;
    all_agree = all_agree && agree;
    time_ran_out = time_ran_out || rescan.time_ran_out || incremental.time_ran_out;
    // The node total is taken from the incremental runs.
    nodes += incremental.nodes;
    rescan_milliseconds += rescan.milliseconds;
    incremental_milliseconds += incremental.milliseconds;
    out << std::setw(4) << i + 1 << "  " << std::left << std::setw(20) << rescan.name << std::right << std::setw(12)
        << incremental.nodes << std::setw(11) << rescan.milliseconds << std::setw(10) << incremental.milliseconds
        << std::setw(8) << std::fixed << std::setprecision(1) << ratio(rescan.milliseconds, incremental.milliseconds)
        << "  " << std::left << std::setw(7) << incremental.move << std::right;
    if (agree) {
      out << "yes";
    } else {
      out << "NO: rescan " << rescan.nodes << " nodes, move " << rescan.move;
    }
    out << ((rescan.time_ran_out || incremental.time_ran_out) ? "  TIME RAN OUT" : "") << "\n";
  }

  out << "\nTotal nodes (signature): " << nodes << "\n";
  out << "Rescan time (ms):        " << rescan_milliseconds << "\n";
  out << "Incremental time (ms):   " << incremental_milliseconds << "\n";
  out << "Speed-up:                " << std::fixed << std::setprecision(1)
      << ratio(rescan_milliseconds, incremental_milliseconds) << "\n";
  out << (all_agree ? "Nodes and moves agree on every position.\n" : "NODES OR MOVES DIFFER.\n");
  if (time_ran_out) out << "Time ran out in a search: these nodes are no signature.\n";
  // False as soon as one position disagrees or any search ran out of time.
  return all_agree && !time_ran_out;
}

std::optional<std::vector<BenchPosition>> ReadBenchPositions(std::istream& in, std::string& error) {
  std::vector<BenchPosition> positions;
  std::string pending_name;
  // Whether a BOARD has been read without its DONE yet; it decides which lines are allowed next.
  bool inside = false;
  std::string raw;
  for (int32_t line_number = 1; std::getline(in, raw); ++line_number) {
    const std::string_view line = Trimmed(raw);
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (line.empty()) continue;
    // A '#' line names the next BOARD; a later one replaces an earlier pending name, and one read
    // inside a position is not stored with its lines.
    if (line.front() == '#') {
      pending_name = Trimmed(line.substr(1));
      continue;
    }
    if (!inside) {
      if (line != "BOARD") {
        error = where + "expected BOARD, found \"" + std::string(line) + "\"";
        return std::nullopt;
      }
      BenchPosition position;
      // An unnamed position gets its 1-based place in the text, as "position 2".
      position.name = pending_name.empty() ? "position " + std::to_string(positions.size() + 1) : pending_name;
      // BOARD is stored as the first line, so replaying the lines rebuilds the position through
      // the protocol.
      position.lines.emplace_back(line);
      positions.push_back(std::move(position));
      pending_name.clear();
      inside = true;
      continue;
    }
    // DONE closes the position and, falling through, is stored as its last line.
    if (line == "DONE") {
      inside = false;
    } else if (IsCommandLine(line)) {
      error = where + "\"" + std::string(line) + "\" inside a position; only stone entries x,y,who may stand there";
      return std::nullopt;
    }
    positions.back().lines.emplace_back(line);
  }
  // A position opened by BOARD but never closed fails the whole read.
  if (inside) {
    error = "the last position has no DONE";
    return std::nullopt;
  }
  // Input with only blank and '#' lines is an error too.
  if (positions.empty()) {
    error = "no position found";
    return std::nullopt;
  }
  return positions;
}

void WriteBenchPositions(const std::vector<BenchPosition>& positions, std::ostream& out) {
  for (const BenchPosition& position : positions) {
    // Each name goes on its own '#' line right before the position's BOARD, which is where
    // ReadBenchPositions picks it up; names are trimmed on reading, and an empty one comes back as
    // "position N".
    out << "# " << position.name << "\n";
    for (const std::string& line : position.lines) out << line << "\n";
  }
}

}  // namespace quintet
