#pragma once

// The bench's runs over its positions: node counts, signatures, times and the checks between searches.

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "board/settings.h"
#include "platform/clock.h"
#include "search/candidates.h"
#include "search/search_settings.h"

namespace quintet {

/// One bench position: a name and the protocol lines that give it (BOARD, the stone entries, DONE).
struct BenchPosition {
  std::string name;
  std::vector<std::string> lines;
};

/// How the root candidates are searched.
enum class BenchMode {
  kThreads,  // the engine's own way: the pruned search on a core's worth of threads, the node-exact one on
             // one thread per root candidate
  kSingle,   // one root candidate after another on the calling thread
};

/// How the search values its positions.
enum class BenchEvaluation {
  kIncremental,  // the engine's own way: threat state kept up to date as stones are placed and taken back
  kRescan,       // the whole board scanned again at every node: the straightforward reference
};

/// The level the engine plays at, and its time per move.
struct BenchLevel {
  int32_t max_depth = kSearchDepth;          // as INFO max_depth sets it
  std::optional<int32_t> turn_milliseconds;  // INFO timeout_turn; none: a turn that never runs out

  /// True for the engine's own level with no time limit: the run whose nodes are the signatures.
  bool IsDefault() const { return max_depth == kSearchDepth && !turn_milliseconds; }
};

/// What the engine's decision on one position gave.
struct BenchResult {
  std::string name;
  int32_t root_candidates = 0;      // empty squares touching a stone: the searched root moves
  int64_t nodes = 0;                // Minimax calls of the decision
  int64_t milliseconds = 0;         // the whole decision, the driver's polling included
  int64_t search_milliseconds = 0;  // from the decision's start until its last root had its score
  int64_t microseconds = 0;         // the same two spans, finer
  int64_t search_microseconds = 0;
  std::string move;  // the reply, as the engine writes it
  bool time_ran_out = false;
  CandidateList best_list;   // the search's best list, in candidate order (empty when no search ran)
  int32_t depth = 0;         // plies of the search whose choice was played (0 when no search ran)
  std::string rule;          // what decided the move (DecisionRuleName)
  int64_t solver_nodes = 0;  // the deep level's solver, before its search
  int64_t solver_milliseconds = 0;
};

/// Sums of a whole run; nodes is the bench signature.
struct BenchTotals {
  int64_t nodes = 0;
  int64_t milliseconds = 0;
  int64_t decision_milliseconds = 0;  // in a comparison, where milliseconds counts the searches only
  int64_t nodes_per_second = 0;
  bool time_ran_out = false;  // some search hit the time limit, so the nodes are no signature
  // The threaded run's sums over its positions: whole decisions, and the searches until their last root.
  int64_t decision_microseconds = 0;
  int64_t search_microseconds = 0;
  std::optional<int32_t> threads_alive;  // the process's threads after the threaded run, where the system tells
  int32_t searched = 0;                  // decisions that ran a search
  int64_t depth_sum = 0;                 // the depths they played, summed
  int32_t solver_decided = 0;            // decisions the deep level's solver made (proven-win, longest-loss)
  int64_t solver_nodes = 0;
  int64_t solver_milliseconds = 0;
};

/// Totals of a run that benches every position with both searches.
struct CompareTotals {
  BenchTotals pruned;
  BenchTotals node_exact;
  int32_t disagreements = 0;  // positions whose best lists or moves differ
};

/// Plays the position into a fresh engine (empty table) through the command loop and times the engine's full
/// move decision with the given search and evaluation, a fixed random seed and the level (by default the
/// engine's own, with a turn time that never runs out). clock is the engine's clock and the timer.
BenchResult RunBenchPosition(const BenchPosition& position, BenchMode mode, Clock& clock,
                             SearchMode search = SearchMode::kPruned,
                             BenchEvaluation evaluation = BenchEvaluation::kIncremental, const BenchLevel& level = {});

/// Runs every position, writes one table line each and then the totals to out, and returns the totals. A
/// threaded run also gives each decision's time beside its search's own time, and the threads alive after it;
/// a run at another level gives each decision's depth and their mean.
BenchTotals RunBench(const std::vector<BenchPosition>& positions, BenchMode mode, Clock& clock, std::ostream& out,
                     SearchMode search = SearchMode::kPruned, const BenchLevel& level = {});

/// Runs every position with the node-exact and then the pruned search, writes both searches' nodes and times
/// and their ratios per position and in total, and checks that the best lists and the moves agree. The times per
/// position run until the last root had its score, leaving out the node-exact driver's polling (up to 20 ms a
/// decision); the whole decisions' times are given in total.
CompareTotals RunBenchCompare(const std::vector<BenchPosition>& positions, BenchMode mode, Clock& clock,
                              std::ostream& out, const BenchLevel& level = {});

/// Runs every position twice on one thread with the node-exact search, with the board rescanned at every node
/// and with the incremental evaluation; writes both times (without the driver's polling pause), their ratio and
/// whether nodes and moves agree. Returns true when every position agrees and no search ran out of time.
bool RunComparison(const std::vector<BenchPosition>& positions, Clock& clock, std::ostream& out);

/// Reads positions written as the protocol writes them: BOARD, stone entries "x,y,who", DONE; blank lines and
/// lines starting with '#' are skipped. Returns the positions (named by their number in the text), or nothing
/// with error set to what is wrong and where.
std::optional<std::vector<BenchPosition>> ReadBenchPositions(std::istream& in, std::string& error);

/// Writes the positions in the form ReadBenchPositions reads, each after a '#' line with its name.
void WriteBenchPositions(const std::vector<BenchPosition>& positions, std::ostream& out);

}  // namespace quintet
