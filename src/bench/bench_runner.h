#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace quintet {

/// One bench position: a name and the protocol lines that give it (BOARD, the stone entries, DONE).
struct BenchPosition {
  std::string name;
  std::vector<std::string> lines;
};

/// How the root candidates are searched.
enum class BenchMode {
  kThreads,  // the engine's own way: one thread per root candidate, all at once
  kSingle,   // one root candidate after another on the calling thread
};

/// How the search values its positions.
enum class BenchEvaluation {
  kIncremental,  // the engine's own way: threat state kept up to date as stones are placed and taken back
  kRescan,       // the whole board scanned again at every node: the straightforward reference
};

/// What the engine's decision on one position gave.
struct BenchResult {
  std::string name;
  int32_t root_candidates = 0;  // empty squares touching a stone: the searched root moves
  int64_t nodes = 0;            // Minimax calls of the decision
  int64_t milliseconds = 0;
  std::string move;  // the reply, as the engine writes it
  bool time_ran_out = false;
};

/// Sums of a whole run; nodes is the bench signature.
struct BenchTotals {
  int64_t nodes = 0;
  int64_t milliseconds = 0;
  int64_t nodes_per_second = 0;
  bool time_ran_out = false;  // some search hit the time limit, so the nodes are no signature
};

/// Plays the position into a fresh engine through the command loop and times the engine's full move decision,
/// with a turn time that never runs out and a fixed random seed. clock is the engine's clock and the timer.
BenchResult RunBenchPosition(const BenchPosition& position, BenchMode mode, Clock& clock,
                             BenchEvaluation evaluation = BenchEvaluation::kIncremental);

/// Runs every position, writes one table line each and then the totals to out, and returns the totals.
BenchTotals RunBench(const std::vector<BenchPosition>& positions, BenchMode mode, Clock& clock, std::ostream& out);

/// Runs every position twice on one thread, with the board rescanned at every node and with the incremental
/// evaluation; writes both times (without the driver's polling pause), their ratio and whether nodes and
/// moves agree. Returns true when every position agrees and no search ran out of time.
bool RunComparison(const std::vector<BenchPosition>& positions, Clock& clock, std::ostream& out);

/// Reads positions written as the protocol writes them: BOARD, stone entries "x,y,who", DONE; blank lines and
/// lines starting with '#' are skipped. Returns the positions (named by their number in the text), or nothing
/// with error set to what is wrong and where.
std::optional<std::vector<BenchPosition>> ReadBenchPositions(std::istream& in, std::string& error);

/// Writes the positions in the form ReadBenchPositions reads, each after a '#' line with its name.
void WriteBenchPositions(const std::vector<BenchPosition>& positions, std::ostream& out);

}  // namespace quintet
