/*
 * Command-line entry of the bench: reads the options into one set of choices, picks one run, and
 * turns its result into the exit code. The precedence is fixed: help, then the first complaint,
 * then --solver, --write-suite, --strong, --compare-eval, --compare, and last the plain bench. The
 * exit codes are 0 when the run went through, 1 when a search's time ran out or the evaluation
 * comparison failed, 2 for a bad command line or positions file, and 3 when --compare found
 * disagreements.
 */
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_positions.h"
#include "bench/bench_runner.h"
#include "bench/solver_bench.h"
#include "bench/strong_bench.h"
#include "core/command_line.h"
#include "core/plain_number.h"
#include "platform/clock.h"
#include "protocol/engine_options.h"

namespace {

constexpr std::string_view kSynopsis =
    "usage: quintet-bench [--threads | --single] [--node-exact | --compare | --compare-eval]\n"
    "                     [--depth N] [--time MS] [--positions FILE | --write-suite] [--solver [--suite]]\n"
    "                     [--strong]\n";

// Fails the build when the strong bench's depth changes while the help text for --strong still
// says depth 6.
static_assert(quintet::kStrongBenchDepth == 6, "--strong's help names the depth");

/// What the command line asks of the bench.
struct BenchChoices {
  quintet::BenchMode mode = quintet::BenchMode::kThreads;
  quintet::SearchMode search = quintet::SearchMode::kPruned;
  // Set only by --depth and --time; a field that neither option sets keeps BenchLevel's default.
  quintet::BenchLevel level;
  // Empty means the built-in suite; any other value names a file that replaces it.
  std::string positions_file;
  bool write_suite = false;
  bool compare = false;
  bool compare_eval = false;
  bool solver = false;
  bool suite = false;
  bool strong = false;
};

/// The bench's options, each one row that fills choices.
quintet::CommandLineTable BenchOptions(BenchChoices& choices) {
  using quintet::Sets;
  // ReadLevel gives nothing for a value outside the level range, and the complaint names that
  // range.
  const auto take_depth = [&choices](std::string_view value) -> std::optional<std::string> {
    const std::optional<int32_t> depth = quintet::ReadLevel(value);
    if (!depth) return "--depth needs a number from 1 to 15";
    choices.level.max_depth = *depth;
    return std::nullopt;
  };
  // A value PlainNumber cannot read, or zero, is refused.
  const auto take_time = [&choices](std::string_view value) -> std::optional<std::string> {
    const std::optional<int32_t> time = quintet::PlainNumber(value);
    if (!time || *time == 0) return "--time needs milliseconds above 0";
    choices.level.turn_milliseconds = *time;
    return std::nullopt;
  };
  // The rows write into `choices` as the command line is read, so `choices` must outlive the
  // table; main declares it before the table for this reason.
  quintet::CommandLineTable table;
  table.options = {
      {"--threads", "", "",
       "as the engine plays (default): the pruned search on one thread per core, the\n"
       "node-exact one on a thread per root candidate; also prints each decision's time\n"
       "beside its search's own and the threads alive after the run",
       Sets(choices.mode, quintet::BenchMode::kThreads)},
      {"--single", "", "", "every root candidate in turn on one thread",
       Sets(choices.mode, quintet::BenchMode::kSingle)},
      {"--node-exact", "", "", "the reference search (every root's exact score, no table) instead of the pruned one",
       Sets(choices.search, quintet::SearchMode::kNodeExact)},
      {"--compare", "", "",
       "node-exact and pruned search on every position: nodes, times, ratios, and a check\n"
       "that the best lists and moves agree",
       Sets(choices.compare, true)},
      {"--compare-eval", "", "",
       "every position twice on one thread with the node-exact search: board rescanned at\n"
       "every node, then incremental; checks that nodes and moves agree and prints both times",
       Sets(choices.compare_eval, true)},
      {"--depth", "N", "a number from 1 to 15",
       "the engine's level N (1 to 15, as INFO max_depth): a search N plies deep; above 7 the\n"
       "depth-7 search, then deeper ones two plies at a time while the turn allows",
       take_depth},
      {"--time", "MS", "milliseconds above 0",
       "MS milliseconds per move (INFO timeout_turn) instead of a turn that never runs out", take_time},
      {"--positions", "FILE", "a file", "bench the positions in FILE (BOARD, x,y,who lines, DONE) instead of the suite",
       quintet::KeepsText(choices.positions_file)},
      {"--write-suite", "", "", "print the built-in suite in that form and exit", Sets(choices.write_suite, true)},
      {"--solver", "", "", "the threat-space solver on its own positions, beside the node-exact search's speed",
       Sets(choices.solver, true)},
      {"--suite", "", "",
       "with --solver: the deep level's questions to the solver before its search, on every\n"
       "bench position, with node budgets only",
       Sets(choices.suite, true)},
      {"--strong", "", "",
       "Strong's search alone to depth 6 on one thread, a fresh table for each position:\n"
       "its node total is Strong's signature; prints nodes a second and each move and time",
       Sets(choices.strong, true)},
  };
  return table;
}

// Shared by --help, which writes to standard output, and by a complaint, which writes to standard
// error.
void WriteUsage(const quintet::CommandLineTable& table, std::ostream& out) {
  out << kSynopsis;
  quintet::WriteOptionHelp(table, out);
}

}  // namespace

int main(int argc, char** argv) {
  BenchChoices choices;
  const quintet::CommandLineTable table = BenchOptions(choices);
  // Drops the program name when there is one; with argc at 0 the range is empty.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const quintet::CommandLineReading reading = quintet::ReadCommandLine(arguments, table);
  if (reading.help) {
    WriteUsage(table, std::cout);
    return 0;
  }
  // Only the first complaint is printed, followed by the full usage.
  if (!reading.complaints.empty()) {
    std::cerr << "quintet-bench: " << reading.complaints.front().text << "\n";
    WriteUsage(table, std::cerr);
    return 2;
  }
  // --solver outranks every other choice, and a positions file or --write-suite is ignored with
  // it. --suite only counts together with --solver.
  if (choices.solver) {
    quintet::SystemClock clock;
    if (choices.suite) {
      quintet::RunSolverRootSuite(quintet::BenchSuite(), clock, std::cout);
      return 0;
    }
    quintet::RunSolverBench(quintet::SolverBenchSuite(), clock, std::cout);
    return 0;
  }
  // The built-in suite is loaded in all cases: --write-suite prints it, and a positions file then
  // replaces it.
  std::vector<quintet::BenchPosition> positions = quintet::BenchSuite();
  if (choices.write_suite) {
    quintet::WriteBenchPositions(positions, std::cout);
    return 0;
  }
  // A file that cannot be opened, or that fails to parse, stops the run with exit code 2 before
  // any search starts.
  if (!choices.positions_file.empty()) {
    std::ifstream file(choices.positions_file);
    if (!file) {
      std::cerr << "quintet-bench: cannot open " << choices.positions_file << "\n";
      return 2;
    }
    std::string error;
    auto read = quintet::ReadBenchPositions(file, error);
    if (!read) {
      std::cerr << "quintet-bench: " << choices.positions_file << ": " << error << "\n";
      return 2;
    }
    positions = std::move(*read);
  }

  quintet::SystemClock clock;
  // The strong bench takes only the positions; mode, search and level go unused.
  if (choices.strong) {
    quintet::RunStrongBench(positions, clock, std::cout);
    return 0;
  }
  // --compare-eval outranks --compare when both are given.
  if (choices.compare_eval) return quintet::RunComparison(positions, clock, std::cout) ? 0 : 1;
  if (choices.compare) {
    const quintet::CompareTotals totals =
        quintet::RunBenchCompare(positions, choices.mode, clock, std::cout, choices.level);
    // Disagreements are reported as 3 before time is checked, so a run that both disagreed and ran
    // out of time exits with 3.
    if (totals.disagreements > 0) return 3;
    return totals.pruned.time_ran_out || totals.node_exact.time_ran_out ? 1 : 0;
  }
  const quintet::BenchTotals totals =
      quintet::RunBench(positions, choices.mode, clock, std::cout, choices.search, choices.level);
  return totals.time_ran_out ? 1 : 0;
}
