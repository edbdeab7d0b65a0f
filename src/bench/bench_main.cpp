#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_positions.h"
#include "bench/bench_runner.h"
#include "bench/solver_bench.h"
#include "board/plain_number.h"
#include "platform/clock.h"
#include "protocol/engine_options.h"

namespace {

constexpr std::string_view kUsage =
    "usage: quintet-bench [--threads | --single] [--node-exact | --compare | --compare-eval]\n"
    "                     [--depth N] [--time MS] [--positions FILE | --write-suite]\n"
    "  --threads          as the engine plays (default): the pruned search on one thread per core, the\n"
    "                     node-exact one on a thread per root candidate; also prints each decision's time\n"
    "                     beside its search's own and the threads alive after the run\n"
    "  --single           every root candidate in turn on one thread\n"
    "  --node-exact       the reference search (every root's exact score, no table) instead of the pruned one\n"
    "  --compare          node-exact and pruned search on every position: nodes, times, ratios, and a check\n"
    "                     that the best lists and moves agree\n"
    "  --compare-eval     every position twice on one thread with the node-exact search: board rescanned at\n"
    "                     every node, then incremental; checks that nodes and moves agree and prints both times\n"
    "  --depth N          the engine's level N (1 to 15, as INFO max_depth): a search N plies deep; above 7 the\n"
    "                     depth-7 search, then deeper ones two plies at a time while the turn allows\n"
    "  --time MS          MS milliseconds per move (INFO timeout_turn) instead of a turn that never runs out\n"
    "  --positions FILE   bench the positions in FILE (BOARD, x,y,who lines, DONE) instead of the suite\n"
    "  --write-suite      print the built-in suite in that form and exit\n"
    "  --solver           the threat-space solver on its own positions, beside the node-exact search's speed\n";

int Usage(std::string_view complaint) {
  std::cerr << "quintet-bench: " << complaint << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  quintet::BenchMode mode = quintet::BenchMode::kThreads;
  std::string positions_file;
  bool write_suite = false;
  bool compare = false;
  bool compare_eval = false;
  quintet::SearchMode search = quintet::SearchMode::kPruned;
  quintet::BenchLevel level;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--threads") {
      mode = quintet::BenchMode::kThreads;
    } else if (argument == "--single") {
      mode = quintet::BenchMode::kSingle;
    } else if (argument == "--node-exact") {
      search = quintet::SearchMode::kNodeExact;
    } else if (argument == "--compare") {
      compare = true;
    } else if (argument == "--compare-eval") {
      compare_eval = true;
    } else if (argument == "--positions") {
      if (i + 1 >= argc) return Usage("--positions needs a file");
      positions_file = argv[++i];
    } else if (argument == "--write-suite") {
      write_suite = true;
    } else if (argument == "--depth") {
      const std::optional<int32_t> depth = i + 1 < argc ? quintet::ReadLevel(argv[++i]) : std::nullopt;
      if (!depth) return Usage("--depth needs a number from 1 to 15");
      level.max_depth = *depth;
    } else if (argument == "--time") {
      const std::optional<int32_t> time = i + 1 < argc ? quintet::PlainNumber(argv[++i]) : std::nullopt;
      if (!time || *time == 0) return Usage("--time needs milliseconds above 0");
      level.turn_milliseconds = *time;
    } else if (argument == "--solver") {
      quintet::SystemClock clock;
      quintet::RunSolverBench(quintet::SolverBenchSuite(), clock, std::cout);
      return 0;
    } else if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    } else {
      return Usage("unknown option " + std::string(argument));
    }
  }

  std::vector<quintet::BenchPosition> positions = quintet::BenchSuite();
  if (write_suite) {
    quintet::WriteBenchPositions(positions, std::cout);
    return 0;
  }
  if (!positions_file.empty()) {
    std::ifstream file(positions_file);
    if (!file) {
      std::cerr << "quintet-bench: cannot open " << positions_file << "\n";
      return 2;
    }
    std::string error;
    auto read = quintet::ReadBenchPositions(file, error);
    if (!read) {
      std::cerr << "quintet-bench: " << positions_file << ": " << error << "\n";
      return 2;
    }
    positions = std::move(*read);
  }

  quintet::SystemClock clock;
  if (compare_eval) return quintet::RunComparison(positions, clock, std::cout) ? 0 : 1;
  if (compare) {
    const quintet::CompareTotals totals = quintet::RunBenchCompare(positions, mode, clock, std::cout, level);
    if (totals.disagreements > 0) return 3;
    return totals.pruned.time_ran_out || totals.node_exact.time_ran_out ? 1 : 0;
  }
  const quintet::BenchTotals totals = quintet::RunBench(positions, mode, clock, std::cout, search, level);
  return totals.time_ran_out ? 1 : 0;
}
