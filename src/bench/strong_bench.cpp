/*
 * Runs Strong's search on each bench position through the real command loop. Every position gets
 * its own seeded generator, inline launcher, engine state and loop, and its lines are handed to
 * the loop one by one. The loop's callback runs SearchStrong on the state's board with a fresh
 * table and the depth limit, keeping the result and the search time. Whatever the loop writes is
 * discarded, leaving only the printed rows and totals.
 */
#include "bench/strong_bench.h"

#include <iomanip>
#include <string>

#include "platform/line_io.h"
#include "platform/random_source.h"
#include "platform/worker_launcher.h"
#include "protocol/command_loop.h"
#include "search/engine_state.h"
#include "strong/strong_think.h"

namespace quintet {
namespace {

// Strong's table in the bench: fresh for every position.
constexpr size_t kStrongBenchTableBytes = size_t{16} << 20;

/// Keeps nothing of what the loop writes.
class NoOutput final : public LineOutput {
 public:
  void WriteLine(std::string_view) override {}
};

}  // namespace

StrongBenchTotals RunStrongBench(const std::vector<BenchPosition>& positions, Clock& clock, std::ostream& out,
                                 int32_t depth) {
  out << "Quintet bench: " << positions.size() << " positions, Strong's search at depth " << depth
      << ", one thread, a fresh table each\n";
  out << "   #  position                    nodes       ms  depth  move\n";
  StrongBenchTotals totals;
  for (size_t i = 0; i < positions.size(); ++i) {
    SeededRandom random(1);
    InlineLauncher workers;
    EngineState state(clock, random, workers, size_t{1} << 12, 1);
    StrongResult result;
    int64_t microseconds = 0;
    NoOutput output;
    // Only SearchStrong is timed, not building the table; the "0,0" returned goes to NoOutput. If
    // no line makes the loop call this, microseconds stays 0.
    CommandLoop loop(state, output, [&] {
      StrongTable table(kStrongBenchTableBytes);
      StrongLimits limits;
      limits.max_depth = depth;
      const int64_t start = clock.Microseconds();
      result = SearchStrong(state.board, table, limits);
      microseconds = clock.Microseconds() - start;
      return std::string("0,0");
    });
    for (const std::string& line : positions[i].lines) loop.HandleLine(line);
    const std::string move =
        result.move < 0 ? "none" : MoveText(StrongBoard::SquareX(result.move), StrongBoard::SquareY(result.move));
    out << std::setw(4) << i + 1 << "  " << std::left << std::setw(20) << positions[i].name << std::right
        << std::setw(12) << result.nodes << std::setw(9) << (microseconds + 500) / 1000 << std::setw(7) << result.depth
        << "  " << move << "\n";
    totals.nodes += result.nodes;
    // Holds microseconds until the loop ends; they are rounded into milliseconds once, after the
    // last position.
    totals.milliseconds += microseconds;
  }
  const int64_t microseconds = totals.milliseconds;
  totals.milliseconds = (microseconds + 500) / 1000;
  totals.nodes_per_second = microseconds > 0 ? totals.nodes * 1'000'000 / microseconds : 0;
  out << "Nodes searched: " << totals.nodes << "\n";
  out << "Time: " << totals.milliseconds << " ms\n";
  out << "Nodes/second: " << totals.nodes_per_second << "\n";
  return totals;
}

}  // namespace quintet
