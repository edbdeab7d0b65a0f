/*
 * Runs two solver benchmarks and prints a table for each. The fixed table of entries is turned
 * into boards by placing named stones. Each board is solved once by one reused ThreatSolver with a
 * fresh table and a fixed node budget, and the run's speed is set beside the node-exact search's,
 * measured in the same call. The root suite rebuilds boards from protocol lines and replays the
 * questions asked before a search: the engine's own win, the opponent's win after a pass, then the
 * opponent's win after each candidate root.
 */
#include "bench/solver_bench.h"

#include <algorithm>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string_view>

#include "bench/bench_positions.h"
#include "bench/bench_runner.h"
#include "board/protocol_square.h"
#include "search/candidates.h"
#include "search/root_proofs.h"

namespace quintet {
namespace {

// Node budget for every fixed position; SolverBenchSuite copies it into each position's nodes.
constexpr int64_t kSolverBenchNodes = 200'000;

/// A bench position: stones by their board names, either a game's moves (Black first) or each colour's
/// stones apart.
struct SolverSuiteEntry {
  const char* name;
  const char* moves;  // a game's moves, Black first, the first `played` of them on the board
  // PutNamed stops after this many parsed names, so a count larger than the list places the whole
  // list.
  size_t played;
  const char* black;  // or the stones of each colour
  const char* white;
  // Colour passed to Solve as the side whose win is sought.
  int32_t attacker;
  SolverMode mode;
};

// One game's moves, shared by several entries that each take a different prefix through played.
constexpr const char* kGame60 =
    "j10 k12 k11 l9 k9 i8 l12 i9 j9 i11 m13 n14 i10 k7 j8 j11 j7 j6 k10 l10 h10 g10 h11 k8 g12 f13 h9 h12 h8 h7 "
    "l8 l15 m7 n6 i7 g5 m11 m10 n11 l11 j13 n9 o8 n10 n8 o10 p10 o9 m8 p8 m9 q7 r6 m5 o7 p6 o11 n12 p11 q11";
constexpr const char* kRecordA = "b4 c4 h10 g10 i10 d4 j10 g17 k9 e4 k8 s20 h17 a1 i17 t1 j17 q2 k16 t11 k15 k10";

constexpr auto kFours = SolverMode::kFours;
constexpr auto kThreats = SolverMode::kThreats;

// clang-format off
constexpr SolverSuiteEntry kSolverSuite[] = {
    // Wins.
    {"game60/14 threats", kGame60, 14, "", "", BLACK, kThreats},
    {"game60/18 threats", kGame60, 18, "", "", BLACK, kThreats},
    {"recordA/21 fours", kRecordA, 21, "", "", BLACK, kFours},
    {"recordA/21 threats", kRecordA, 21, "", "", BLACK, kThreats},
    {"eleven fours", "", 0, "a20 i19 b18 a16 b16 e16 c15 a14 a12 h12", "d19 h15 f14 c13 i13 f12 g12", BLACK, kFours},
    {"three-three", "", 0, "f13 f12 d11 e11", "", BLACK, kThreats},
    // No win, or none within the budget.
    {"game60/14 fours", kGame60, 14, "", "", BLACK, kFours},
    {"recordA/21 white", kRecordA, 21, "", "", WHITE, kThreats},
    {"game60/11 threats", kGame60, 11, "", "", WHITE, kThreats},
    {"game60/20 threats", kGame60, 20, "", "", BLACK, kThreats},
    {"game60/39 threats", kGame60, 39, "", "", WHITE, kThreats},
    {"game60/44 threats", kGame60, 44, "", "", BLACK, kThreats},
    {"game60/51 threats", kGame60, 51, "", "", WHITE, kThreats},
    {"three-three countered", "", 0, "f13 f12 d11 e11 o20", "o19 o18 o17 p16 q16", BLACK, kThreats},
};
// clang-format on

void PutNamed(Board& board, std::string_view names, int32_t colour, size_t most = SIZE_MAX, bool alternate = false) {
  // Reads space-separated names in order and places at most `most` stones; with `alternate` they
  // take turns starting with `colour`. A name that does not parse counts neither toward `most` nor
  // toward the turns, and a later stone on a square overwrites an earlier one.
  size_t placed = 0;
  while (!names.empty() && placed < most) {
    const size_t blank = names.find(' ');
    const std::string_view name = names.substr(0, blank);
    // Without a blank the last name takes the rest, so the view empties and the loop ends;
    // otherwise the blank is dropped with the name.
    names.remove_prefix(blank == std::string_view::npos ? names.size() : blank + 1);
    const std::optional<ProtocolSquare> square = ParseTypedSquare(name);
    // The name is already removed from names, so skipping still advances; an empty name from two
    // blanks in a row is skipped here too.
    if (!square) continue;
    // Odd counts take the other colour: with colour BLACK, stones 0, 2 and 4 are BLACK and stones
    // 1 and 3 WHITE.
    const int32_t stone = alternate && placed % 2 == 1 ? (colour == BLACK ? WHITE : BLACK) : colour;
    // ParseTypedSquare keeps both coordinates below kBoardSide; the + 1 turns the protocol square
    // into a board square.
    board.at(square->x + 1, square->y + 1) = stone;
    ++placed;
  }
}

// Subtracts 1 from each coordinate, the reverse of PutNamed's + 1, to give SquareName a protocol
// square.
std::string SquareNameOf(BoardSquare square) { return SquareName({square.x - 1, square.y - 1}); }

}  // namespace

// One position per entry, in table order: reset, then the game moves, Black's extra stones and
// White's, so a later list overwrites an earlier one on a shared square.
std::vector<SolverBenchPosition> SolverBenchSuite() {
  std::vector<SolverBenchPosition> positions;
  for (const SolverSuiteEntry& entry : kSolverSuite) {
    SolverBenchPosition position;
    position.name = entry.name;
    ResetBoard(position.board);
    PutNamed(position.board, entry.moves, BLACK, entry.played, true);
    PutNamed(position.board, entry.black, BLACK);
    PutNamed(position.board, entry.white, WHITE);
    position.attacker = entry.attacker;
    position.mode = entry.mode;
    position.nodes = kSolverBenchNodes;
    positions.push_back(std::move(position));
  }
  return positions;
}

// Each position is timed from before its table is cleared to after Solve returns, so clearing
// counts in its milliseconds; rows are written as positions finish.
SolverBenchTotals RunSolverBench(const std::vector<SolverBenchPosition>& positions, Clock& clock, std::ostream& out) {
  out << "Quintet solver bench: " << positions.size() << " positions, single thread\n";
  out << "   #  position                attacker  search    budget     nodes       ms  answer\n";
  SolverBenchTotals totals;
  ThreatSolver solver;
  for (size_t i = 0; i < positions.size(); ++i) {
    const SolverBenchPosition& position = positions[i];
    const int64_t start = clock.Microseconds();
    solver.NewTable();  // each position a decision of its own
    const SolverResult result = solver.Solve(position.board, position.attacker, position.mode, {position.nodes});
    const int64_t spent = clock.Microseconds() - start;
    totals.microseconds += spent;
    totals.nodes += result.nodes;
    std::string answer;
    // Only a proven win has a first move; otherwise the answer tells a finished search from one
    // that ran out of nodes.
    if (result.proven_win) {
      ++totals.proven_wins;
      answer = "win " + SquareNameOf(result.first_move()) + " in " + std::to_string(result.winner_stones) + " stones";
    } else {
      answer = result.budget_ran_out ? "none within the budget" : "none";
    }
    out << std::setw(4) << i + 1 << "  " << std::left << std::setw(24) << position.name << std::setw(10)
        << (position.attacker == BLACK ? "black" : "white") << std::setw(8)
        << (position.mode == SolverMode::kFours ? "fours" : "threats") << std::right << std::setw(8) << position.nodes
        << std::setw(10) << result.nodes << std::setw(9) << std::fixed << std::setprecision(1)
        << static_cast<double>(spent) / 1000.0 << "  " << answer << "\n";
  }
  // Integer rate over the whole run, 0 when no time was measured: 3,000,000 nodes in 1,500,000
  // microseconds give 2,000,000.
  totals.nodes_per_second = totals.microseconds > 0 ? totals.nodes * 1'000'000 / totals.microseconds : 0;

  // The node-exact search on one thread, for a ratio measured on the same machine in the same run.
  std::ostringstream discarded;
  // Its rows go to a stream that is never printed, so only its totals reach out.
  const BenchTotals node_exact = RunBench(BenchSuite(), BenchMode::kSingle, clock, discarded, SearchMode::kNodeExact);
  totals.node_exact_nodes_per_second = node_exact.nodes_per_second;

  out << "\nProven wins:             " << totals.proven_wins << " of " << positions.size() << "\n";
  out << "Total nodes (signature): " << totals.nodes << "\n";
  out << "Total time (ms):         " << std::fixed << std::setprecision(1)
      << static_cast<double>(totals.microseconds) / 1000.0 << "\n";
  out << "Nodes per second:        " << totals.nodes_per_second << "\n";
  // Solver rate over node-exact rate: 2,000,000 against 500,000 prints 4.00; a node-exact rate of
  // 0 prints 0.00.
  out << "Node-exact search, one thread: " << node_exact.nodes_per_second << " nodes per second (signature "
      << node_exact.nodes << "); the solver places stones " << std::setprecision(2)
      << (node_exact.nodes_per_second > 0
              ? static_cast<double>(totals.nodes_per_second) / static_cast<double>(node_exact.nodes_per_second)
              : 0.0)
      << " times as fast\n";
  return totals;
}

namespace {

/// The board of a bench position: its "x,y,who" lines, who 1 the engine (BLACK), 2 the opponent.
Board BoardOfLines(const std::vector<std::string>& lines) {
  // Lines that do not read as number, comma, number, comma, number are skipped, as are squares
  // outside the play area after the + 1; who 1 gives BLACK and any other number WHITE.
  Board board;
  ResetBoard(board);
  for (const std::string& line : lines) {
    int32_t x = 0;
    int32_t y = 0;
    int32_t who = 0;
    char comma1 = 0;
    char comma2 = 0;
    std::istringstream fields(line);
    // "9,10,1" reads x 9, y 10 and who 1, putting BLACK on board square (10, 11); a line starting
    // with a word fails the first read.
    if (!(fields >> x >> comma1 >> y >> comma2 >> who) || comma1 != ',' || comma2 != ',') continue;
    if (InPlayArea(x + 1, y + 1)) board.at(x + 1, y + 1) = who == 1 ? BLACK : WHITE;
  }
  return board;
}

}  // namespace

// Roots start as the adjacent candidates. A proof of the engine's own win ends a position.
// Otherwise the opponent is asked as if the engine passed, and a proven pass win adds its empty
// defence squares as roots. Each root is then tried with a BLACK stone, asking whether the
// opponent wins, but only when a pass question showed danger.
SolverSuiteTotals RunSolverRootSuite(const std::vector<BenchPosition>& positions, Clock& clock, std::ostream& out) {
  out << "Quintet solver root-question suite: " << positions.size() << " positions, nodes only, single thread\n";
  out << "   #  position                    roots  questions  answered  proven     nodes       ms\n";
  SolverSuiteTotals totals;
  ThreatSolver solver;
  const RootProofBudget budget;
  for (size_t p = 0; p < positions.size(); ++p) {
    const Board board = BoardOfLines(positions[p].lines);
    CandidateList candidates;
    ListAdjacentCandidates(board, candidates);
    std::vector<BoardSquare> roots;
    for (const CandidateSquare& candidate : candidates) roots.push_back({candidate.x, candidate.y});
    SolverSuiteTotals position;
    const int64_t start = clock.Microseconds();
    solver.NewTable();
    // Every question goes through here. It counts the question, its nodes, and an answer when the
    // budget lasted, and adds the deepest finished iteration: depth 7 with the budget gone adds 6.
    auto ask = [&](const Board& asked, int32_t attacker, SolverMode mode, int64_t nodes) {
      SolverResult result = solver.Solve(asked, attacker, mode, {nodes});
      ++position.questions;
      position.nodes += result.nodes;
      if (!result.budget_ran_out) ++position.answered;
      position.deepest_sum += result.budget_ran_out ? result.depth - 1 : result.depth;
      return result;
    };
    bool own_win = false;
    for (SolverMode mode : {SolverMode::kFours, SolverMode::kThreats}) {
      if (own_win) break;
      own_win = ask(board, BLACK, mode, mode == SolverMode::kFours ? budget.own_fours : budget.own_threats).proven_win;
    }
    if (own_win) {
      ++position.proven;
    } else {
      // The opponent moves on the engine's own board, as if the engine had passed; threats follow
      // only when fours found no win.
      const SolverResult passed_fours = ask(board, WHITE, SolverMode::kFours, budget.passed);
      SolverResult passed_threats;
      if (!passed_fours.proven_win) passed_threats = ask(board, WHITE, SolverMode::kThreats, budget.passed);
      const SolverResult& passed = passed_fours.proven_win ? passed_fours : passed_threats;
      if (passed.proven_win) {
        for (const BoardSquare& square : passed.defence_squares) {
          // Occupied squares and squares already among the roots are left out, so each root is
          // asked once.
          if (board.at(square.x, square.y) != EMPTY) continue;
          if (std::find(roots.begin(), roots.end(), square) == roots.end()) roots.push_back(square);
        }
      }
      auto might_lose = [](const SolverResult& result) { return result.proven_win || result.budget_ran_out; };
      // Root threat questions follow when either pass question proved a win or ran out of budget.
      const bool threat_danger = might_lose(passed_fours) || passed_fours.proven_win || might_lose(passed_threats);
      // A root lost under fours is not asked again under threats and counts once in proven.
      std::vector<bool> lost(roots.size(), false);
      Board after = board;
      for (SolverMode mode : {SolverMode::kFours, SolverMode::kThreats}) {
        // Fours questions need the fours pass to have proved a win or run out; threats questions
        // need threat_danger.
        if (mode == SolverMode::kFours ? !might_lose(passed_fours) : !threat_danger) continue;
        for (size_t i = 0; i < roots.size(); ++i) {
          if (lost[i]) continue;
          // The root is filled with BLACK and emptied after the question, so after matches board
          // again for the next root.
          after.at(roots[i].x, roots[i].y) = BLACK;
          lost[i] =
              ask(after, WHITE, mode, mode == SolverMode::kFours ? budget.root_fours : budget.root_threats).proven_win;
          after.at(roots[i].x, roots[i].y) = EMPTY;
          position.proven += lost[i];
        }
      }
    }
    // Covers the table reset and every question, not the candidate listing done before start was
    // read.
    position.microseconds = clock.Microseconds() - start;
    out << std::setw(4) << p + 1 << "  " << std::left << std::setw(28) << positions[p].name << std::right
        << std::setw(5) << roots.size() << std::setw(11) << position.questions << std::setw(10) << position.answered
        << std::setw(8) << position.proven << std::setw(10) << position.nodes << std::setw(9) << std::fixed
        << std::setprecision(1) << static_cast<double>(position.microseconds) / 1000.0 << "\n";
    totals.questions += position.questions;
    totals.answered += position.answered;
    totals.proven += position.proven;
    totals.deepest_sum += position.deepest_sum;
    totals.nodes += position.nodes;
    totals.microseconds += position.microseconds;
  }
  out << "\nQuestions answered:      " << totals.answered << " of " << totals.questions << "\n";
  out << "Mean deepest iteration:  " << std::setprecision(2)
      << (totals.questions > 0 ? static_cast<double>(totals.deepest_sum) / totals.questions : 0.0) << "\n";
  out << "Proofs:                  " << totals.proven << "\n";
  out << "Total nodes (signature): " << totals.nodes << "\n";
  out << "Total time (ms):         " << std::setprecision(1) << static_cast<double>(totals.microseconds) / 1000.0
      << "\n";
  return totals;
}

}  // namespace quintet
