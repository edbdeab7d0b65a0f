#pragma once

// Strong's search: threat-reading move generation, a fours-only search for the horizon, and iterative
// deepening principal-variation search with aspiration windows, a table, killers and history.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "strong/strong_board.h"
#include "strong/strong_table.h"

namespace quintet {

/// Scores beyond kStrongWinBound are lines the search saw end in a five: kStrongWin less the plies to it.
/// They steer the search; they are no proof (the search looks at few defences), so nothing shows them as one.
inline constexpr int32_t kStrongWin = 30000;
inline constexpr int32_t kStrongWinBound = kStrongWin - 1000;

/// Why a node's moves are what they are, in the order the generator asks.
enum class MoveKind : uint8_t {
  kOwnFive,    // the mover completes five: the one move
  kBlockFive,  // the opponent has one five square: the only move is onto it
  kLost,       // the opponent has two five squares (an open four): nothing is left to search
  kDefend,     // the opponent threatens an open four, a four-three or a double three: the squares that stop
               // it, and the mover's own fours
  kQuiet,      // otherwise: the best squares by shape, as many as the width allows
};

/// A node's moves, strongest first by shape.
struct MoveList {
  MoveKind kind = MoveKind::kQuiet;
  std::vector<int32_t> moves;
};

/// The moves of the side to move, by the rules of MoveKind in that order; width bounds the quiet moves
/// (0: all). The board is played on and restored to test which squares stop a threat.
void GenerateMoves(StrongBoard& board, int32_t width, MoveList& out);

/// A move's order value to the side to move: what it makes for itself and what it takes from the opponent.
int32_t MoveValue(const StrongBoard& board, int32_t square);

/// Looks for a win of the side to move by fours alone (each answered at its five square) within
/// most_fours of its fours and a budget of nodes; returns the mover's stones to its five (0: none found).
/// The board is restored.
int32_t FindFoursWin(StrongBoard& board, int32_t most_fours, int64_t& nodes_left);

/// What bounds a search: a depth, and optionally nodes and a time check.
struct StrongLimits {
  int32_t max_depth = 60;
  int64_t max_nodes = 0;      // 0: no limit
  bool horizon_fours = true;  // false: the horizon evaluates without looking for a win by fours (tests)
  // Asked every 256 nodes whether the time is spent; empty: never.
  std::function<bool()> time_spent;
  // Asked after each finished depth (its milliseconds, whether the best move changed or the evaluation
  // fell) whether a deeper one may begin; empty: always.
  std::function<bool(int32_t depth, bool unsettled)> may_deepen;
};

/// What a search found.
struct StrongResult {
  int32_t move = -1;  // Strong's square of the best move; -1 when there was no root
  int32_t score = 0;
  int32_t depth = 0;  // the deepest search that finished (its best move may be refined by a stopped one)
  int64_t nodes = 0;
  bool time_ran_out = false;
  std::vector<int32_t> line;  // the best move, then the replies the search expects
};

/// Strong's search on one thread, with its table.
class StrongSearch {
 public:
  explicit StrongSearch(StrongTable& table) : table_(table) {}

  /// Searches the roots (moves of the side to move on board) deeper and deeper within the limits; returns
  /// the best. The board is restored.
  StrongResult Run(StrongBoard& board, const std::vector<int32_t>& roots, const StrongLimits& limits);

 private:
  int32_t Search(int32_t depth, int32_t alpha, int32_t beta, int32_t ply, bool pv_node);
  int32_t Horizon(int32_t ply);
  int32_t SearchRoots(std::vector<int32_t>& roots, int32_t depth, int32_t alpha, int32_t beta);
  void OrderMoves(std::vector<int32_t>& moves, int32_t table_move, int32_t ply);
  bool OutOfTime();

  static constexpr int32_t kMaxPly = 96;

  StrongTable& table_;
  StrongBoard* board_ = nullptr;
  const StrongLimits* limits_ = nullptr;
  int64_t nodes_ = 0;
  bool stop_ = false;
  std::array<std::array<int32_t, 2>, kMaxPly + 1> killers_{};
  std::array<std::array<int32_t, StrongBoard::kCells>, 2> history_{};
  std::array<std::array<int32_t, kMaxPly + 1>, kMaxPly + 1> pv_{};
  std::array<int32_t, kMaxPly + 1> pv_length_{};
  std::array<MoveList, kMaxPly + 1> lists_;
};

}  // namespace quintet
