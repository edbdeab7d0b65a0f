/*
 * Chooses a move by iterative deepening over a negamax alpha-beta search, using
 * principal-variation windows, a transposition table, killers and history counts. GenerateMoves
 * sorts each node into a kind: play its own five, block the opponent's five, defend against
 * opponent open-four, four-three or double-three squares, or try a width-limited quiet list. At
 * depth zero, a small fours-only search looks for a forced win before falling back to the static
 * evaluation. Each Play on the shared board is matched by an Undo before a score is used.
 */
#include "strong/strong_search.h"

#include <algorithm>
#include <utility>

namespace quintet {
namespace {

constexpr int32_t kInfinity = kStrongWin + 1;
// Quiet moves searched at a node: kWidestQuiet next to the root, kWidthStep fewer each ply, at least
// kNarrowestQuiet.
constexpr int32_t kWidestQuiet = 18;
constexpr int32_t kWidthStep = 3;
constexpr int32_t kNarrowestQuiet = 6;
// Stones placed by the fours-only search at one horizon node, and its fours.
constexpr int64_t kHorizonFoursNodes = 200;
constexpr int32_t kHorizonFours = 8;
// Aspiration window around the last depth's score.
constexpr int32_t kAspiration = 60;

// E.g. ply 0 gives 18, ply 2 gives 12, and ply 4 and beyond give 6.
int32_t QuietWidth(int32_t ply) { return std::max(kNarrowestQuiet, kWidestQuiet - kWidthStep * ply); }

bool MakesFour(SquareThreat threat) {
  return threat == kThreatFour || threat == kThreatFourThree || threat == kThreatOpenFour;
}

/// Opponent threats that the side to move must stop: an open four next (an open three now), or else a
/// four-three or double three.
int32_t OpenFourThreats(const StrongBoard& board, int32_t side) { return board.count(side, kThreatOpenFour); }
int32_t LaterThreats(const StrongBoard& board, int32_t side) {
  return board.count(side, kThreatFourThree) + board.count(side, kThreatDoubleThree);
}

/// A value as the table keeps it: wins counted from the node rather than from the root.
int32_t ToTable(int32_t value, int32_t ply) {
  // Search scores a win as kStrongWin minus plies from the root, e.g. kStrongWin − ply − 1; adding
  // ply stores kStrongWin − 1 at any ply, and FromTable subtracts the probing node's ply.
  if (value >= kStrongWinBound) return value + ply;
  if (value <= -kStrongWinBound) return value - ply;
  return value;
}
int32_t FromTable(int32_t value, int32_t ply) {
  if (value >= kStrongWinBound) return value - ply;
  if (value <= -kStrongWinBound) return value + ply;
  return value;
}

void SortByValue(const StrongBoard& board, std::vector<int32_t>& moves) {
  std::vector<std::pair<int32_t, int32_t>> valued;
  valued.reserve(moves.size());
  // The value is negated so that the ascending sort puts the highest value first; stable_sort
  // keeps ties in their given order.
  for (int32_t square : moves) valued.emplace_back(-MoveValue(board, square), square);
  std::stable_sort(valued.begin(), valued.end());
  for (size_t i = 0; i < moves.size(); ++i) moves[i] = valued[i].second;
}

}  // namespace

int32_t MoveValue(const StrongBoard& board, int32_t square) {
  const int32_t mover = board.side_to_move();
  // E.g. value 100 to the mover and 80 to the opponent gives (100 × 16 + 80 × 12) / 16 = 160.
  return (board.value(mover, square) * kEvalTable.attack_sixteenths +
          board.value(mover ^ 1, square) * kEvalTable.defence_sixteenths) /
         16;
}

void GenerateMoves(StrongBoard& board, int32_t width, MoveList& out) {
  out.moves.clear();
  const int32_t mover = board.side_to_move();
  const int32_t opponent = mover ^ 1;
  if (board.count(mover, kThreatFive) > 0) {
    out.kind = MoveKind::kOwnFive;
    board.SquaresWith(mover, kThreatFive, out.moves);
    out.moves.resize(1);
    return;
  }
  if (board.count(opponent, kThreatFive) > 0) {
    board.SquaresWith(opponent, kThreatFive, out.moves);
    // One stone cannot block two or more five squares, so the node is lost, though the blocks are
    // still listed.
    out.kind = out.moves.size() >= 2 ? MoveKind::kLost : MoveKind::kBlockFive;
    return;
  }
  std::vector<int32_t> near;
  board.NearSquares(near);
  const bool open_four_threat = OpenFourThreats(board, opponent) > 0;
  if (open_four_threat || LaterThreats(board, opponent) > 0) {
    out.kind = MoveKind::kDefend;
    // A square stops the threat when, after it, the opponent has none of that kind left (an open three
    // first, else four-threes and double threes); where no square stops all, those that leave fewest.
    auto left_after = [&board, opponent, open_four_threat](int32_t square) {
      // Play flips the side to move, but the count is taken by side, so it is the opponent's
      // threats after the mover's stone.
      board.Play(square);
      const int32_t left = open_four_threat ? OpenFourThreats(board, opponent) : LaterThreats(board, opponent);
      board.Undo();
      return left;
    };
    // Only a square on a line through a threat square, within four of it, can change it.
    std::array<bool, StrongBoard::kCells> on_line{};
    std::vector<int32_t> threats;
    for (SquareThreat kind : {kThreatOpenFour, kThreatFourThree, kThreatDoubleThree}) {
      // With an open-four threat, only those squares are scanned; otherwise only four-three and
      // double-three squares are.
      if (open_four_threat != (kind == kThreatOpenFour)) continue;
      board.SquaresWith(opponent, kind, threats);
      for (int32_t threat : threats) {
        for (int32_t d = 0; d < 4; ++d) {
          for (int32_t k = -4; k <= 4; ++k) {
            const int32_t square = StrongBoard::Along(threat, d, k);
            if (square >= 0) on_line[static_cast<size_t>(square)] = true;
          }
        }
      }
    }
    std::vector<std::pair<int32_t, int32_t>> stoppers;  // threats left, square
    int32_t fewest = kInfinity;
    for (int32_t square : near) {
      // A square where the mover makes a four is kept without probing, since the opponent must
      // answer it.
      if (MakesFour(board.threat(mover, square))) {
        out.moves.push_back(square);
        continue;
      }
      if (!on_line[static_cast<size_t>(square)]) continue;
      const int32_t left = left_after(square);
      fewest = std::min(fewest, left);
      stoppers.emplace_back(left, square);
    }
    // Only squares that leave the fewest threats are kept, e.g. with counts 0, 1, 0 the two
    // squares that leave 0.
    for (const auto& [left, square] : stoppers) {
      if (left == fewest) out.moves.push_back(square);
    }
    SortByValue(board, out.moves);
    return;
  }
  out.kind = MoveKind::kQuiet;
  out.moves = std::move(near);
  SortByValue(board, out.moves);
  if (width > 0 && static_cast<int32_t>(out.moves.size()) > width) {
    // Every own four stays, whatever its value: it may start a forced win.
    std::vector<int32_t> fours;
    for (size_t i = static_cast<size_t>(width); i < out.moves.size(); ++i) {
      if (MakesFour(board.threat(mover, out.moves[i]))) fours.push_back(out.moves[i]);
    }
    out.moves.resize(static_cast<size_t>(width));
    // E.g. width 6 with 20 sorted moves: the first 6 stay, followed by any of the other 14 that
    // make a four, in their sorted order.
    out.moves.insert(out.moves.end(), fours.begin(), fours.end());
  }
}

// Returns the attacker's stones up to and including the five, not counting the defender's replies,
// or 0 when no win is found within most_fours fours and the shared nodes_left budget. E.g. 1 when
// a five can be played now, 2 for a square making an open four.
int32_t FindFoursWin(StrongBoard& board, int32_t most_fours, int64_t& nodes_left) {
  const int32_t attacker = board.side_to_move();
  const int32_t defender = attacker ^ 1;
  if (board.count(attacker, kThreatFive) > 0) return 1;
  std::vector<int32_t> fours;
  const int32_t defender_fives = board.count(defender, kThreatFive);
  // The defender's two fives cannot both be blocked, so no forced win is found.
  if (defender_fives >= 2) return 0;
  if (defender_fives == 1) {
    // The attacker must block, and the block must be a four of its own to keep the initiative.
    board.SquaresWith(defender, kThreatFive, fours);
    // The one five square is the only candidate; if blocking there makes no four, the attack ends.
    if (!MakesFour(board.threat(attacker, fours.front()))) return 0;
  } else {
    if (board.count(attacker, kThreatOpenFour) > 0) return 2;
    std::vector<int32_t> more;
    board.SquaresWith(attacker, kThreatFour, fours);
    board.SquaresWith(attacker, kThreatFourThree, more);
    fours.insert(fours.end(), more.begin(), more.end());
  }
  // most_fours drops by one per recursion, bounding how many fours deep the attack goes.
  if (most_fours <= 0) return 0;
  std::vector<int32_t> five_squares;
  for (int32_t square : fours) {
    if (nodes_left <= 0) return 0;
    --nodes_left;
    if (board.threat(attacker, square) == kThreatOpenFour) return 2;
    board.Play(square);
    // No attacker five square existed before this stone (that returned 1 above), so any new one
    // lies on its lines within four.
    board.FiveSquaresAround(attacker, square, five_squares);
    int32_t found = 0;
    // The defender can block only one of two five squares, so this stone and the five make 2.
    if (five_squares.size() >= 2) {
      found = 2;
    } else if (five_squares.size() == 1) {
      // The defender blocks the single five square and the attack goes on from there; a win adds
      // this four's stone to its count.
      board.Play(five_squares.front());
      const int32_t rest = FindFoursWin(board, most_fours - 1, nodes_left);
      board.Undo();
      if (rest > 0) found = rest + 1;
    }
    board.Undo();
    if (found > 0) return found;
  }
  return 0;
}

bool StrongSearch::OutOfTime() {
  // A max_nodes of zero or less sets no node limit, and time_spent is an optional callback.
  if (limits_->max_nodes > 0 && nodes_ >= limits_->max_nodes) return true;
  return limits_->time_spent && limits_->time_spent();
}

void StrongSearch::OrderMoves(std::vector<int32_t>& moves, int32_t table_move, int32_t ply) {
  const StrongBoard& board = *board_;
  const int32_t mover = board.side_to_move();
  std::vector<std::pair<int32_t, int32_t>> keyed;
  keyed.reserve(moves.size());
  for (int32_t square : moves) {
    int32_t key = MoveValue(board, square) + history_[mover][square];
    if (square == killers_[ply][0]) key += 1'000'000;
    if (square == killers_[ply][1]) key += 900'000;
    // The table move's 100,000,000 outweighs any history count, which is capped at 2^24
    // (16,777,216); history can outweigh the killers' bonuses.
    if (square == table_move) key += 100'000'000;
    keyed.emplace_back(-key, square);
  }
  std::stable_sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < moves.size(); ++i) moves[i] = keyed[i].second;
}

int32_t StrongSearch::Horizon(int32_t ply) {
  StrongBoard& board = *board_;
  if (!limits_->horizon_fours) return Evaluate(board);
  int64_t budget = kHorizonFoursNodes;
  const int32_t stones = FindFoursWin(board, kHorizonFours, budget);
  nodes_ += kHorizonFoursNodes - budget;
  // A win in n attacker stones takes 2n − 1 plies, e.g. 2 stones at ply 5 score kStrongWin − 8,
  // matching Search's distance scoring.
  if (stones > 0) return kStrongWin - ply - (2 * stones - 1);
  return Evaluate(board);
}

int32_t StrongSearch::Search(int32_t depth, int32_t alpha, int32_t beta, int32_t ply, bool pv_node) {
  StrongBoard& board = *board_;
  pv_length_[ply] = 0;
  ++nodes_;
  if ((nodes_ & 255) == 0 && OutOfTime()) stop_ = true;
  // After a stop, every value is 0 and every caller discards it.
  if (stop_) return 0;
  const int32_t mover = board.side_to_move();
  const int32_t opponent = mover ^ 1;
  // Wins and losses follow the ply count: an own five is won in 1 ply, two opponent fives are lost
  // in 2, and an open four with no five to block is won in 3.
  if (board.count(mover, kThreatFive) > 0) return kStrongWin - ply - 1;
  const int32_t opponent_fives = board.count(opponent, kThreatFive);
  if (opponent_fives >= 2) return -(kStrongWin - ply - 2);
  if (opponent_fives == 0 && board.count(mover, kThreatOpenFour) > 0) return kStrongWin - ply - 3;
  if (ply >= kMaxPly) return Evaluate(board);
  // While an opponent five is pending, the horizon waits, so the block is searched and costs no
  // depth.
  if (depth <= 0 && opponent_fives == 0) return Horizon(ply);

  int32_t table_move = -1;
  // The stored move is used for ordering even when the entry cannot end the node.
  if (const StrongEntry* entry = table_.Probe(board.key())) {
    table_move = entry->move;
    // PV nodes never return from the table, so their lines stay whole.
    if (!pv_node && entry->depth >= depth) {
      const int32_t value = FromTable(entry->value, ply);
      if (entry->bound == StrongBound::kExact || (entry->bound == StrongBound::kLower && value >= beta) ||
          (entry->bound == StrongBound::kUpper && value <= alpha)) {
        return value;
      }
    }
  }

  MoveList& list = lists_[ply];
  GenerateMoves(board, QuietWidth(ply), list);
  if (list.moves.empty()) return 0;  // a full board: a draw
  // A forced reply costs no depth: the four it answers is followed to its end.
  const bool forced = list.kind == MoveKind::kBlockFive;
  if (table_move >= 0 && std::find(list.moves.begin(), list.moves.end(), table_move) == list.moves.end()) {
    table_move = -1;
  }
  OrderMoves(list.moves, table_move, ply);

  const int32_t alpha_in = alpha;
  int32_t best = -kInfinity;
  int32_t best_move = -1;
  const std::vector<int32_t> moves = list.moves;  // the list's slot is reused below this node
  for (size_t i = 0; i < moves.size(); ++i) {
    const int32_t square = moves[i];
    const SquareThreat threat = board.threat(mover, square);
    int32_t next_depth = forced ? depth : depth - 1;
    // A move making an open three or double three keeps the depth when depth is at least 2.
    if (!forced && (threat == kThreatThree || threat == kThreatDoubleThree) && depth >= 2) ++next_depth;
    // Only quiet-kind moves that make no threat and are not killers are eligible for reduction.
    const bool quiet = list.kind == MoveKind::kQuiet && threat == kThreatNone && square != killers_[ply][0] &&
                       square != killers_[ply][1];
    board.Play(square);
    int32_t value;
    if (i == 0) {
      value = -Search(next_depth, -beta, -alpha, ply + 1, pv_node);
    } else {
      // Late quiet moves are searched a ply shallower first.
      const int32_t reduction = (quiet && depth >= 3 && i >= 4) ? 1 : 0;
      // A null-window probe at alpha; a fail-high is re-searched at full depth, then with the full
      // window if it lies inside it.
      value = -Search(next_depth - reduction, -alpha - 1, -alpha, ply + 1, false);
      if (value > alpha && reduction > 0) value = -Search(next_depth, -alpha - 1, -alpha, ply + 1, false);
      if (value > alpha && value < beta) value = -Search(next_depth, -beta, -alpha, ply + 1, true);
    }
    board.Undo();
    if (stop_) return 0;
    if (value > best) {
      best = value;
      best_move = square;
      if (value > alpha) {
        alpha = value;
        pv_[ply][0] = square;
        for (int32_t k = 0; k < pv_length_[ply + 1]; ++k) pv_[ply][k + 1] = pv_[ply + 1][k];
        pv_length_[ply] = pv_length_[ply + 1] + 1;
        if (value >= beta) {
          // Killers record only quiet-node cutoffs; the older killer shifts to the second slot,
          // and a repeat of the first is not duplicated.
          if (list.kind == MoveKind::kQuiet && square != killers_[ply][0]) {
            killers_[ply][1] = killers_[ply][0];
            killers_[ply][0] = square;
          }
          // Bounded, so that a long decision's counts cannot overflow.
          history_[mover][square] = std::min(history_[mover][square] + depth * depth, 1 << 24);
          break;
        }
      }
    }
  }
  // E.g. with window (10, 50), a best of 60 is a lower bound, 30 is exact and 5 is an upper bound.
  const StrongBound bound = best >= beta      ? StrongBound::kLower
                            : best > alpha_in ? StrongBound::kExact
                                              : StrongBound::kUpper;
  table_.Store(board.key(), ToTable(best, ply), best_move, depth, bound);
  return best;
}

// Searches each root at ply 1 with a principal-variation window and returns the best value,
// leaving its line in pv_[0].
int32_t StrongSearch::SearchRoots(std::vector<int32_t>& roots, int32_t depth, int32_t alpha, int32_t beta) {
  StrongBoard& board = *board_;
  int32_t best = -kInfinity;
  pv_length_[0] = 0;
  for (size_t i = 0; i < roots.size(); ++i) {
    const int32_t square = roots[i];
    board.Play(square);
    int32_t value;
    if (i == 0) {
      value = -Search(depth - 1, -beta, -alpha, 1, true);
    } else {
      value = -Search(depth - 1, -alpha - 1, -alpha, 1, false);
      if (value > alpha && value < beta) value = -Search(depth - 1, -beta, -alpha, 1, true);
    }
    board.Undo();
    if (stop_) break;
    if (value > best) {
      best = value;
      if (value > alpha) {
        alpha = value;
        pv_[0][0] = square;
        for (int32_t k = 0; k < pv_length_[1]; ++k) pv_[0][k + 1] = pv_[1][k];
        pv_length_[0] = pv_length_[1] + 1;
        // The new best goes first, for the next depth and a re-search.
        std::rotate(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(i),
                    roots.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        // E.g. roots a, b, c, d with c best at i = 2 become c, a, b, d; the squares after i keep
        // their places, so the loop goes on at d.
        if (value >= beta) break;
      }
    }
  }
  return best;
}

StrongResult StrongSearch::Run(StrongBoard& board, const std::vector<int32_t>& roots, const StrongLimits& limits) {
  board_ = &board;
  limits_ = &limits;
  nodes_ = 0;
  stop_ = false;
  killers_ = {};
  for (auto& side : history_) side.fill(0);
  table_.NewDecision();
  StrongResult result;
  if (roots.empty()) return result;
  std::vector<int32_t> ordered = roots;
  // Sorted by move value once; the first root is the answer if depth 1 does not finish.
  SortByValue(board, ordered);
  result.move = ordered.front();
  result.line = {result.move};
  int32_t last_score = 0;
  for (int32_t depth = 1; depth <= limits.max_depth; ++depth) {
    int32_t alpha = -kInfinity;
    int32_t beta = kInfinity;
    // From depth 3, a score that is neither a win nor a loss narrows the window, e.g. 100 gives
    // (40, 160).
    if (depth >= 3 && std::abs(last_score) < kStrongWinBound) {
      alpha = last_score - kAspiration;
      beta = last_score + kAspiration;
    }
    int32_t score = SearchRoots(ordered, depth, alpha, beta);
    // A score on or outside the window is searched again with the full window.
    if (!stop_ && (score <= alpha || score >= beta)) score = SearchRoots(ordered, depth, -kInfinity, kInfinity);
    if (stop_) {
      // A stopped depth's best counts only when it beat the last depth's choice on a full score.
      if (pv_length_[0] > 0 && pv_[0][0] != result.move && score > last_score) {
        result.move = pv_[0][0];
        result.line.assign(pv_[0].begin(), pv_[0].begin() + pv_length_[0]);
      }
      result.time_ran_out = true;
      break;
    }
    const bool changed = pv_length_[0] > 0 && pv_[0][0] != result.move;
    // fell means the score dropped more than 30 below the last depth's.
    const bool fell = depth > 1 && score < last_score - kAspiration / 2;
    if (pv_length_[0] > 0) {
      result.move = pv_[0][0];
      result.line.assign(pv_[0].begin(), pv_[0].begin() + pv_length_[0]);
    }
    result.score = score;
    result.depth = depth;
    last_score = score;
    // A line to a five ends the deepening; a lost one does not, a deeper search may find a longer defence.
    if (score >= kStrongWinBound || ordered.size() == 1) break;
    // may_deepen, when set, decides whether to go on, and is told whether the move changed or the
    // score fell.
    if (limits.may_deepen && !limits.may_deepen(depth, changed || fell)) break;
  }
  result.nodes = nodes_;
  return result;
}

}  // namespace quintet
