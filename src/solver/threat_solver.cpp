// The threat-space solver's search: iterative deepening over the attacker's fours and threes, the
// defender's replies, and the answer with its line. The five-square windows it counts stones in are in
// solver_windows, its table in solver_table; the shapes it reads in src/shapes.

#include "solver/threat_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "board/zobrist.h"
#include "shapes/line_keys.h"
#include "shapes/line_shape.h"
#include "solver/solver_table.h"
#include "solver/solver_windows.h"

namespace quintet {
namespace {

constexpr int32_t kCells = kGridSize * kGridSize;

// What a cell holds, by side: the solver thinks in attacker and defender, not in colours.
constexpr uint8_t kAttacker = 0;
constexpr uint8_t kDefender = 1;
constexpr uint8_t kEmpty = 2;
constexpr uint8_t kOutside = 3;

constexpr int32_t kMostFourMoves = 30;
constexpr int32_t kMostThreatMoves = 12;
constexpr int32_t kMostCounterFours = 10;  // the defender's fours that may refute a three
// Attacker nodes on one path, with room for the last and for a search of the defender's fours below it.
constexpr int32_t kMostPlies = kMostFourMoves + kMostCounterFours + 3;
constexpr int32_t kMostLine = 2 * kMostPlies + 4;
constexpr int32_t kMostSquares = kBoardSide * kBoardSide;
constexpr int64_t kClockEvery = 1024;
constexpr std::array<int32_t, 4> kLineSteps{kGridSize, 1, kGridSize + 1, kGridSize - 1};  // the line keys' directions

enum class SearchOutcome : uint8_t {
  kWin,
  kFail,         // no win whatever the depth
  kFailAtDepth,  // no win within the attacker moves allowed
  kOut,          // the budget ran out
};

int32_t Distance(int32_t a, int32_t b) {
  return std::max(std::abs(a / kGridSize - b / kGridSize), std::abs(a % kGridSize - b % kGridSize));
}

}  // namespace

struct ThreatSolver::State {
  /// The lists of one attacker node and the defender node below it.
  struct Ply {
    std::array<uint16_t, kMostSquares> moves;
    int32_t move_count = 0;
    std::array<uint16_t, kMostSquares> threats;  // attacker moves that would give two five squares
    int32_t threat_count = 0;
    std::array<uint16_t, kMostSquares> stoppers;  // squares that could take away the first of them
    int32_t stopper_count = 0;
    std::array<uint16_t, kMostSquares> replies;
    int32_t reply_count = 0;
    std::array<uint16_t, kMostLine> line;
    int32_t line_length = 0;
    std::array<uint16_t, kMostLine> best;
    int32_t best_length = 0;
    int32_t move = -1;  // the attacker move being tried
  };

  const SolverWindows& geometry = FiveSquareWindows();
  std::array<uint8_t, kCells> cell{};
  std::vector<std::array<uint8_t, 2>> counts;  // per window, stones of each side
  // Per side and level (the side's stones in a window that holds none of the other's: 2, 3 or 4) the
  // windows at that level, and where each window stands in its list. They give the order in which the
  // moves that may make a three are tried and in which a side's five squares and double fours are named
  // in a line (a line depends on it); the shapes answer every other question.
  std::array<std::array<std::vector<uint16_t>, 3>, 2> level_windows;
  std::array<std::array<int32_t, 3>, 2> level_sizes{};
  LineKeys lines;                                  // every square's line keys, for the shapes of a few squares
  std::array<int32_t, 2> shape_side{};             // the line keys' side of the attacker and the defender
  std::array<const LineShape*, 2> shape_tables{};  // the line shapes of the attacker and the defender
  std::array<std::vector<int16_t>, 2> place_in_level;
  std::array<int32_t, 2> colour{};
  uint64_t key = 0;
  std::vector<uint16_t> placed;
  SolverMode mode = SolverMode::kFours;
  // The side whose win is searched for now and its opponent: the attacker, or the defender while the
  // solver asks whether the defender's own fours refute a three.
  uint8_t me = kAttacker;
  uint8_t them = kDefender;
  int64_t nodes = 0;
  int64_t node_limit = 0;
  Clock* clock = nullptr;
  uint32_t deadline = 0;
  bool out = false;
  std::array<uint32_t, kCells> stamps{};
  uint32_t stamp = 0;
  std::vector<Ply> plies;
  SolverTable table;
  bool use_stored_wins = true;
  std::vector<uint16_t> defence;  // the squares of the proof so far, with repeats
  // A search of the defender's fours ended by a stored failure: the attacker's proof leans on the table.
  bool leaned_on_table = false;
  bool trust_counter_failures = true;

  State() : counts(FiveSquareWindows().windows.size()), plies(static_cast<size_t>(kMostPlies + 1)), table() {
    for (auto& levels : level_windows) {
      for (auto& windows : levels) windows.resize(geometry.windows.size());
    }
    for (auto& places : place_in_level) places.resize(geometry.windows.size());
    placed.reserve(kCells);
    defence.reserve(4096);
  }

  int32_t Level(size_t window, uint8_t side) const { return counts[window][1 - side] != 0 ? 0 : counts[window][side]; }

  void Relevel(uint16_t window, uint8_t side, int32_t before, int32_t after) {
    if (before == after) return;
    const auto s = static_cast<size_t>(side);
    if (before >= 2 && before <= 4) {
      auto& list = level_windows[s][static_cast<size_t>(before - 2)];
      int32_t& size = level_sizes[s][static_cast<size_t>(before - 2)];
      const int16_t place = place_in_level[s][window];
      const uint16_t moved = list[static_cast<size_t>(--size)];
      list[static_cast<size_t>(place)] = moved;
      place_in_level[s][moved] = place;
    }
    if (after >= 2 && after <= 4) {
      auto& list = level_windows[s][static_cast<size_t>(after - 2)];
      int32_t& size = level_sizes[s][static_cast<size_t>(after - 2)];
      place_in_level[s][window] = static_cast<int16_t>(size);
      list[static_cast<size_t>(size++)] = window;
    }
  }

  /// The windows at a level for a side.
  std::pair<const uint16_t*, const uint16_t*> AtLevel(uint8_t side, int32_t level) const {
    const auto& list = level_windows[side][static_cast<size_t>(level - 2)];
    return {list.data(), list.data() + level_sizes[side][static_cast<size_t>(level - 2)]};
  }

  /// Counts the stone on a square in its windows (add 1) or takes it out (add -1). In each window only one
  /// side's level can change: the mover's while the window holds none of the other's stones, else the
  /// other's, which the mover's first stone takes to 0 and its last gives back.
  void CountInWindows(int32_t at, uint8_t side, int32_t add) {
    const auto c = static_cast<size_t>(at);
    const auto other = static_cast<uint8_t>(1 - side);
    for (int32_t i = 0; i < geometry.window_count[c]; ++i) {
      const uint16_t window = geometry.of_cell[c][static_cast<size_t>(i)];
      auto& count = counts[window];
      const int32_t before = count[side];
      const int32_t after = before + add;
      count[side] = static_cast<uint8_t>(after);
      const int32_t theirs = count[other];
      if (theirs == 0) {
        Relevel(window, side, before, after);
      } else if (before == 0 || after == 0) {
        Relevel(window, other, before == 0 ? theirs : 0, after == 0 ? theirs : 0);
      }
    }
  }

  void Put(int32_t at, uint8_t side) {
    CountInWindows(at, side, 1);
    cell[static_cast<size_t>(at)] = side;
    lines.Flip(at, shape_side[side]);
    key ^= ZobristKeys::OfStone(colour[side], at);
    placed.push_back(static_cast<uint16_t>(at));
  }

  void TakeBack() {
    const auto c = static_cast<size_t>(placed.back());
    placed.pop_back();
    const uint8_t side = cell[c];
    CountInWindows(static_cast<int32_t>(c), side, -1);
    cell[c] = kEmpty;
    lines.Flip(static_cast<int32_t>(c), shape_side[side]);
    key ^= ZobristKeys::OfStone(colour[side], static_cast<int32_t>(c));
  }

  /// Counts a node before a stone is placed; false (and nothing counted) once the budget has run out.
  bool Spend() {
    if (out) return false;
    if (nodes >= node_limit) {
      out = true;
      return false;
    }
    if (clock != nullptr && nodes % kClockEvery == 0 && static_cast<int32_t>(clock->TickCount() - deadline) >= 0) {
      out = true;
      return false;
    }
    ++nodes;
    return true;
  }

  uint32_t NewStamp() { return ++stamp; }
  bool Mark(int32_t at) {
    if (stamps[static_cast<size_t>(at)] == stamp) return false;
    stamps[static_cast<size_t>(at)] = stamp;
    return true;
  }

  template <typename Each>
  void ForEachEmpty(uint16_t window, Each&& each) const {
    for (const uint16_t at : geometry.windows[window]) {
      if (cell[at] == kEmpty) each(static_cast<int32_t>(at));
    }
  }

  /// Up to two distinct five squares of the side into squares, in the order of its four-stone windows;
  /// returns how many (0, 1 or 2).
  int32_t FiveSquares(uint8_t side, std::array<int32_t, 2>& squares) const {
    if (level_sizes[side][2] == 0) return 0;
    int32_t found = 0;
    const auto [first, last] = AtLevel(side, 4);
    for (const uint16_t* window = first; window != last; ++window) {
      ForEachEmpty(*window, [&](int32_t at) {
        if (found == 0) {
          squares[0] = at;
          found = 1;
        } else if (found == 1 && at != squares[0]) {
          squares[1] = at;
          found = 2;
        }
      });
      if (found == 2) break;
    }
    return found;
  }

  /// The five squares an attacker stone on the empty square `at` would give it, counting no window through
  /// `blocked` (a defender stone there, or -1); the attacker has no five square yet. Read from the line
  /// shapes: a stone on `blocked` changes only the line through both squares.
  int32_t FivesGiven(int32_t at, int32_t blocked) const {
    if (at == blocked) return 0;
    const LineShape* shapes = shape_tables[me];
    int32_t direction = -1;
    int32_t offset = 0;
    if (blocked >= 0) BlockedLine(at, blocked, direction, offset);
    const uint32_t their_code = shape_side[them] == 0 ? kLineBlack : kLineWhite;
    int32_t fives = 0;
    for (int32_t d = 0; d < 4; ++d) {
      const uint32_t key = lines.Key(at, d);
      fives += FiveSquaresOf(shapes[d == direction ? LineKeyWith(key, offset, their_code) : key]);
    }
    return fives;
  }

  /// The direction and offset of `blocked` along a line through `at` within reach, or direction -1.
  static void BlockedLine(int32_t at, int32_t blocked, int32_t& direction, int32_t& offset) {
    const int32_t dx = blocked / kGridSize - at / kGridSize;
    const int32_t dy = blocked % kGridSize - at % kGridSize;
    direction = -1;
    if (dy == 0) {
      direction = 0;
      offset = dx;
    } else if (dx == 0) {
      direction = 1;
      offset = dy;
    } else if (dx == dy) {
      direction = 2;
      offset = dx;
    } else if (dx == -dy) {
      direction = 3;
      offset = dx;
    }
    if (std::abs(offset) > kLineReach) direction = -1;
  }

  /// The first attacker move that gives two five squares, or -1, and those squares in fives: the first in
  /// the attacker's three-stone windows, its five squares in the order of its windows.
  int32_t FirstDoubleFour(std::array<int32_t, 2>& fives) const {
    if (level_sizes[me][1] < 1) return -1;
    const auto [first, last] = AtLevel(me, 3);
    for (const uint16_t* window = first; window != last; ++window) {
      for (const uint16_t at : geometry.windows[*window]) {
        if (cell[at] == kEmpty && FivesGiven(at, -1) >= 2) {
          NamedFives(at, fives);
          return at;
        }
      }
    }
    return -1;
  }

  /// The first two five squares a stone of the searching side on `at` gives (or would give) through its
  /// three-stone windows, in the order of the windows: by direction, then back to front along the line.
  void NamedFives(int32_t at, std::array<int32_t, 2>& fives) const {
    int32_t found = 0;
    for (int32_t direction = 0; direction < 4 && found < 2; ++direction) {
      for (uint32_t slots = ThreeWindowEmpties(shape_side[me], lines.Key(at, direction)); slots != 0 && found < 2;
           slots &= slots - 1) {
        fives[static_cast<size_t>(found++)] =
            at + OffsetOfSlot(std::countr_zero(slots)) * kLineSteps[static_cast<size_t>(direction)];
      }
    }
  }

  static int32_t OffsetOfSlot(int32_t slot) { return slot < kLineReach ? slot - kLineReach : slot - kLineReach + 1; }

  void SortByNearness(uint16_t* first, uint16_t* last, int32_t near) const {
    std::sort(first, last, [near](uint16_t a, uint16_t b) {
      const int32_t da = near < 0 ? 0 : Distance(a, near);
      const int32_t db = near < 0 ? 0 : Distance(b, near);
      return da != db ? da < db : a < b;
    });
  }

  void Defend(int32_t at) { defence.push_back(static_cast<uint16_t>(at)); }

  SearchOutcome Attack(int32_t ply, int32_t depth);
  SearchOutcome AfterAttack(int32_t ply, int32_t depth);
  SearchOutcome AfterThree(int32_t ply, int32_t depth);

  /// Whether the defender, to move, wins by fours of its own (within kMostCounterFours), the attacker
  /// answering as a defender does; searched from the ply on. Leaves the proof's squares as they were.
  SearchOutcome DefenderFoursWin(int32_t ply) {
    const SolverMode searched_mode = mode;
    const size_t proof_mark = defence.size();
    std::swap(me, them);
    mode = SolverMode::kFours;
    const SearchOutcome outcome = Attack(ply, kMostCounterFours);
    mode = searched_mode;
    std::swap(me, them);
    defence.resize(proof_mark);
    return outcome;
  }
};

SearchOutcome ThreatSolver::State::Attack(int32_t ply, int32_t depth) {
  Ply& node = plies[static_cast<size_t>(ply)];
  std::array<int32_t, 2> fives{};
  if (FiveSquares(me, fives) > 0) {
    node.line[0] = static_cast<uint16_t>(fives[0]);
    node.line_length = 1;
    Defend(fives[0]);
    return SearchOutcome::kWin;
  }
  std::array<int32_t, 2> threats_against{};
  const int32_t defender_fives = FiveSquares(them, threats_against);
  // A defender that already holds a five square at the start is never beaten by proof: the attacker's
  // first stone would have to block it, and a line that begins with a forced block is no proof here.
  if (defender_fives >= 2 || (ply == 0 && defender_fives > 0)) return SearchOutcome::kFail;
  if (defender_fives == 0) {
    const int32_t double_four = FirstDoubleFour(fives);
    if (double_four >= 0) {
      node.line[0] = static_cast<uint16_t>(double_four);
      node.line[1] = static_cast<uint16_t>(fives[0]);
      node.line[2] = static_cast<uint16_t>(fives[1]);
      node.line_length = 3;
      for (const int32_t at : {double_four, fives[0], fives[1]}) Defend(at);
      return SearchOutcome::kWin;
    }
  }
  if (depth == 0) return SearchOutcome::kFailAtDepth;

  const bool counter_search = me == kDefender;
  const int32_t near = ply > 0 ? plies[static_cast<size_t>(ply - 1)].move : -1;
  const uint64_t entry_key = SolverTable::Key(key, colour[me], mode, counter_search);
  SolverTable::Failure& entry = table.FailureAt(entry_key);
  const uint32_t generation = table.Generation();
  int32_t stored_move = -1;
  if (entry.key == entry_key && entry.generation == generation) {
    // A stored failure can only lose a win. (One of the defender's fours lets a three stand only as far as
    // the three's replies, which hold every four of the defender's, are searched and lost too.)
    if (!entry.win && entry.depth >= depth)
      return entry.depth == SolverTable::kAnyDepth ? SearchOutcome::kFail : SearchOutcome::kFailAtDepth;
    // A win of the defender's fours refutes the three, whatever move it began with.
    if (entry.win && entry.depth <= depth) return SearchOutcome::kWin;
  }
  SolverTable::Win& won = table.WinAt(entry_key);
  if (!counter_search && use_stored_wins && won.key == entry_key && won.generation == generation &&
      won.depth == depth && won.near == near && cell[won.move] == kEmpty)
    stored_move = won.move;

  // The moves: the block of the defender's four, or the fours and then (kThreats) the squares that make an
  // open three, or a three beside a four square of the attacker's (two such could give two five squares);
  // each nearest the attacker's last stone first. A stored win's move goes first.
  node.move_count = 0;
  NewStamp();
  auto add = [&](int32_t at) {
    if (Mark(at)) node.moves[static_cast<size_t>(node.move_count++)] = static_cast<uint16_t>(at);
  };
  if (stored_move >= 0) add(stored_move);
  const int32_t listed_first = node.move_count;
  if (defender_fives == 1) {
    add(threats_against[0]);
  } else {
    auto [first, last] = AtLevel(me, 3);
    for (const uint16_t* window = first; window != last; ++window) ForEachEmpty(*window, add);
    const int32_t fours = node.move_count;
    SortByNearness(node.moves.data() + listed_first, node.moves.data() + fours, near);
    if (mode == SolverMode::kThreats) {
      std::tie(first, last) = AtLevel(me, 2);
      for (const uint16_t* window = first; window != last; ++window) ForEachEmpty(*window, add);
      SortByNearness(node.moves.data() + fours, node.moves.data() + node.move_count, near);
    }
  }

  bool at_depth = false;
  const size_t proof_mark = defence.size();
  for (int32_t i = 0; i < node.move_count; ++i) {
    const int32_t move = node.moves[static_cast<size_t>(i)];
    if (!Spend()) return SearchOutcome::kOut;
    Put(move, me);
    node.move = move;
    const SearchOutcome outcome = AfterAttack(ply, depth);
    TakeBack();
    if (outcome == SearchOutcome::kWin) {
      if (move == stored_move) leaned_on_table = true;
      node.line[0] = static_cast<uint16_t>(move);
      Defend(move);
      if (counter_search) {
        entry = {entry_key, generation, static_cast<int16_t>(depth), true};
      } else {
        won = {entry_key, generation, static_cast<int16_t>(depth), static_cast<int16_t>(near),
               static_cast<uint16_t>(move)};
      }
      return outcome;
    }
    if (outcome == SearchOutcome::kOut) return outcome;
    if (outcome == SearchOutcome::kFailAtDepth) at_depth = true;
    defence.resize(proof_mark);
  }
  entry = {entry_key, generation, at_depth ? static_cast<int16_t>(depth) : SolverTable::kAnyDepth, false};
  return at_depth ? SearchOutcome::kFailAtDepth : SearchOutcome::kFail;
}

SearchOutcome ThreatSolver::State::AfterAttack(int32_t ply, int32_t depth) {
  Ply& node = plies[static_cast<size_t>(ply)];
  std::array<int32_t, 2> fives{};
  // The block of a defender's four takes its only five square; any other one would stand.
  if (FiveSquares(them, fives) > 0) return SearchOutcome::kFail;
  const int32_t attacker_fives = FiveSquares(me, fives);
  if (attacker_fives == 2) {
    node.line[1] = static_cast<uint16_t>(fives[0]);
    node.line[2] = static_cast<uint16_t>(fives[1]);
    node.line_length = 3;
    Defend(fives[0]);
    Defend(fives[1]);
    return SearchOutcome::kWin;
  }
  if (attacker_fives == 1) {
    if (!Spend()) return SearchOutcome::kOut;
    Put(fives[0], them);
    const SearchOutcome outcome = Attack(ply + 1, depth - 1);
    TakeBack();
    if (outcome != SearchOutcome::kWin) return outcome;
    const Ply& below = plies[static_cast<size_t>(ply + 1)];
    node.line[1] = static_cast<uint16_t>(fives[0]);
    std::copy_n(below.line.begin(), below.line_length, node.line.begin() + 2);
    node.line_length = 2 + below.line_length;
    Defend(fives[0]);
    return outcome;
  }
  if (mode == SolverMode::kFours) return SearchOutcome::kFail;
  return AfterThree(ply, depth);
}

SearchOutcome ThreatSolver::State::AfterThree(int32_t ply, int32_t depth) {
  Ply& node = plies[static_cast<size_t>(ply)];
  // The attacker's moves that would give two five squares: without one the move was no threat.
  node.threat_count = 0;
  NewStamp();
  const auto [first, last] = AtLevel(me, 3);
  for (const uint16_t* window = first; window != last; ++window) {
    ForEachEmpty(*window, [&](int32_t at) {
      if (Mark(at) && FivesGiven(at, -1) >= 2) node.threats[static_cast<size_t>(node.threat_count++)] = at;
    });
  }
  if (node.threat_count == 0) return SearchOutcome::kFail;
  std::sort(node.threats.begin(), node.threats.begin() + node.threat_count);

  // A three gives the defender time for fours of its own: when they win, nothing else need be tried.
  if (me == kAttacker && AtLevel(them, 3).first != AtLevel(them, 3).second) {
    const SearchOutcome counter = DefenderFoursWin(ply + 1);
    if (counter == SearchOutcome::kOut) return counter;
    if (counter == SearchOutcome::kWin) return SearchOutcome::kFail;
  }

  // A stop must take away the first threat: it is that square or an empty one of its windows. It stops the
  // three when it takes away every threat.
  const int32_t first_threat = node.threats[0];
  node.stopper_count = 0;
  NewStamp();
  auto add_stopper = [&](int32_t at) {
    if (Mark(at)) node.stoppers[static_cast<size_t>(node.stopper_count++)] = static_cast<uint16_t>(at);
  };
  add_stopper(first_threat);
  for (int32_t direction = 0; direction < 4; ++direction) {
    for (uint32_t slots = ThreeWindowEmpties(shape_side[me], lines.Key(first_threat, direction)); slots != 0;
         slots &= slots - 1) {
      add_stopper(first_threat + OffsetOfSlot(std::countr_zero(slots)) * kLineSteps[static_cast<size_t>(direction)]);
    }
  }
  std::sort(node.stoppers.begin(), node.stoppers.begin() + node.stopper_count);

  node.reply_count = 0;
  NewStamp();
  auto add_reply = [&](int32_t at) {
    if (Mark(at)) node.replies[static_cast<size_t>(node.reply_count++)] = static_cast<uint16_t>(at);
  };
  for (int32_t i = 0; i < node.stopper_count; ++i) {
    const int32_t stop = node.stoppers[static_cast<size_t>(i)];
    bool stops_all = true;
    for (int32_t t = 0; t < node.threat_count && stops_all; ++t) {
      stops_all = FivesGiven(node.threats[static_cast<size_t>(t)], stop) < 2;
    }
    if (stops_all) add_reply(stop);
  }
  // Every four of the defender's may refute too.
  const int32_t stops = node.reply_count;
  const auto [defender_first, defender_last] = AtLevel(them, 3);
  for (const uint16_t* window = defender_first; window != defender_last; ++window) ForEachEmpty(*window, add_reply);
  std::sort(node.replies.begin() + stops, node.replies.begin() + node.reply_count);
  // Nothing stops it (two threes at once): the line shows the defender on the first threat's square.
  if (node.reply_count == 0)
    node.replies[static_cast<size_t>(node.reply_count++)] = static_cast<uint16_t>(first_threat);

  node.best_length = 0;
  for (int32_t i = 0; i < node.reply_count; ++i) {
    const int32_t reply = node.replies[static_cast<size_t>(i)];
    if (!Spend()) return SearchOutcome::kOut;
    Put(reply, them);
    const SearchOutcome outcome = Attack(ply + 1, depth - 1);
    TakeBack();
    if (outcome != SearchOutcome::kWin) return outcome;
    const Ply& below = plies[static_cast<size_t>(ply + 1)];
    if (node.best_length == 0 || below.line_length + 1 > node.best_length) {
      node.best[0] = static_cast<uint16_t>(reply);
      std::copy_n(below.line.begin(), below.line_length, node.best.begin() + 1);
      node.best_length = below.line_length + 1;
    }
  }
  std::copy_n(node.best.begin(), node.best_length, node.line.begin() + 1);
  node.line_length = 1 + node.best_length;
  for (int32_t i = 0; i < node.reply_count; ++i) Defend(node.replies[static_cast<size_t>(i)]);
  for (int32_t i = 0; i < node.stopper_count; ++i) Defend(node.stoppers[static_cast<size_t>(i)]);
  return SearchOutcome::kWin;
}

ThreatSolver::ThreatSolver() : state_(std::make_unique<State>()) {}
ThreatSolver::~ThreatSolver() = default;

void ThreatSolver::NewTable() { state_->table.NewGeneration(); }

void ThreatSolver::UseStoredWins(bool use) { state_->use_stored_wins = use; }

void ThreatSolver::PlantForTest(const Board& board, int32_t side, SolverMode mode, bool counter, bool win,
                                int32_t depth, BoardSquare move) {
  SolverTable& table = state_->table;
  const uint64_t key = SolverTable::Key(ZobristKeys::OfBoard(board), side, mode, counter);
  if (win && !counter) {
    table.WinAt(key) = {key, table.Generation(), static_cast<int16_t>(depth), -1,
                        static_cast<uint16_t>(move.x * kGridSize + move.y)};
  } else {
    table.FailureAt(key) = {key, table.Generation(), win ? static_cast<int16_t>(depth) : SolverTable::kAnyDepth, win};
  }
}

int32_t ThreatSolver::MostAttackerMoves(SolverMode mode) {
  return mode == SolverMode::kFours ? kMostFourMoves : kMostThreatMoves;
}

bool ThreatSolver::Load(const Board& board, int32_t attacker, SolverMode mode, const SolverBudget& budget) {
  if (attacker != BLACK && attacker != WHITE) return false;
  State& state = *state_;
  state.colour = {attacker, attacker == BLACK ? WHITE : BLACK};
  state.mode = mode;
  state.nodes = 0;
  state.node_limit = budget.nodes;
  state.clock = budget.clock;
  state.deadline = budget.deadline_tick;
  state.out = false;
  state.key = 0;
  state.placed.clear();
  state.defence.clear();
  state.shape_side = {attacker == BLACK ? 0 : 1, attacker == BLACK ? 1 : 0};
  state.shape_tables = {LineShapeTable(state.shape_side[0]), LineShapeTable(state.shape_side[1])};
  state.lines.Clear();
  for (auto& sides : state.counts) sides = {0, 0};
  for (auto& sizes : state.level_sizes) sizes = {0, 0, 0};
  for (int32_t at = 0; at < kCells; ++at) {
    const int32_t x = at / kGridSize;
    const int32_t y = at % kGridSize;
    state.cell[static_cast<size_t>(at)] = InPlayArea(x, y) ? kEmpty : kOutside;
  }
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      const int32_t stone = board.at(x, y);
      const uint8_t side = stone == attacker ? kAttacker : stone == state.colour[1] ? kDefender : kEmpty;
      if (side == kEmpty) continue;
      state.Put(x * kGridSize + y, side);
    }
  }
  state.placed.clear();
  for (const auto& sides : state.counts) {
    if (sides[0] == kWindowLength || sides[1] == kWindowLength) return false;  // the game is over
  }
  return true;
}

SolverResult ThreatSolver::Deepen(SolverMode mode, int32_t first_move) {
  SolverResult result;
  State& state = *state_;
  const bool use_stored_wins = state.use_stored_wins;
  auto search = [&state, first_move](int32_t depth) {
    return first_move < 0 ? state.Attack(0, depth) : state.AfterAttack(0, depth);
  };
  for (int32_t depth = 1; depth <= MostAttackerMoves(mode); ++depth) {
    result.depth = depth;
    state.leaned_on_table = false;
    SearchOutcome outcome = search(depth);
    if (outcome == SearchOutcome::kWin) {
      State::Ply& root = state.plies[0];
      if (first_move >= 0) {
        root.line[0] = static_cast<uint16_t>(first_move);
        state.Defend(first_move);
      }
      SolverResult win = result;
      win.proven_win = true;
      for (int32_t i = 0; i < root.line_length; ++i) {
        const int32_t at = root.line[static_cast<size_t>(i)];
        win.line.push_back({at / kGridSize, at % kGridSize});
      }
      win.winner_stones = (root.line_length + 1) / 2;
      state.NewStamp();
      for (const uint16_t at : state.defence) {
        if (state.Mark(at)) win.defence_squares.push_back({at / kGridSize, at % kGridSize});
      }
      if (!state.leaned_on_table) {
        result = std::move(win);
        break;
      }
      // A stored win's move led the way: the move was searched, but a collision must not be able to choose
      // it. The same depth is searched again without stored wins, with nodes of its own, and the proof is
      // reported only when that search wins too.
      ++result.rechecked;
      ++win.rechecked;
      state.use_stored_wins = false;
      state.defence.clear();
      const int64_t limit = state.node_limit;
      state.node_limit = state.nodes + limit;
      outcome = search(depth);
      state.node_limit = limit;
      state.use_stored_wins = use_stored_wins;
      if (outcome == SearchOutcome::kWin) {
        result = std::move(win);
        break;
      }
      state.out = false;
      if (outcome == SearchOutcome::kOut) outcome = SearchOutcome::kFailAtDepth;
    }
    if (outcome == SearchOutcome::kOut) {
      result.budget_ran_out = true;
      break;
    }
    if (outcome == SearchOutcome::kFail) break;  // no deeper search would find one
  }
  result.nodes = state.nodes;
  return result;
}

SolverResult ThreatSolver::Solve(const Board& board, int32_t attacker, SolverMode mode, const SolverBudget& budget) {
  if (!Load(board, attacker, mode, budget)) return {};
  return Deepen(mode, -1);
}

SolverResult ThreatSolver::SolveAfter(const Board& board, int32_t attacker, BoardSquare move, SolverMode mode,
                                      const SolverBudget& budget) {
  if (!InPlayArea(move.x, move.y) || board.at(move.x, move.y) != EMPTY) return {};
  if (!Load(board, attacker, mode, budget)) return {};
  State& state = *state_;
  const int32_t at = move.x * kGridSize + move.y;
  SolverResult result;
  if (!state.Spend()) {
    result.budget_ran_out = true;
    return result;
  }
  state.Put(at, kAttacker);
  const auto c = static_cast<size_t>(at);
  bool five = false;
  for (int32_t i = 0; i < state.geometry.window_count[c]; ++i) {
    five = five || state.counts[state.geometry.of_cell[c][static_cast<size_t>(i)]][kAttacker] == kWindowLength;
  }
  if (five) {
    result.proven_win = true;
    result.line = {move};
    result.winner_stones = 1;
    result.defence_squares = {move};
    result.nodes = 1;
    return result;
  }
  state.plies[0].move = at;
  return Deepen(mode, at);
}

SolverResult SolveThreats(const Board& board, int32_t attacker, SolverMode mode, const SolverBudget& budget) {
  ThreatSolver solver;
  return solver.Solve(board, attacker, mode, budget);
}

}  // namespace quintet
