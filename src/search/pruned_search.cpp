#include "search/pruned_search.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "board/zobrist.h"
#include "search/line_search_core.h"

namespace quintet {
namespace {

constexpr int32_t kRootBeta = 1000;
constexpr int32_t kTableMoveRank = 1 << 30;
constexpr int32_t kKillerRank = 1 << 29;
// A node whose children are leaves goes without the table: probing costs a miss in memory, about what
// searching its leaves again costs, and these nodes are the most numerous of all.
constexpr int32_t kFewestPliesForTable = 2;
constexpr int32_t kRootMakesFive = 1 << 20;  // above any difference of severities: such a root goes first

// Why the bounds are sound. Scores are BLACK's at every node and never negated; let V be a node's value
// with the full window, a node without candidates counting as the worst value for the side to move.
// A node called with window (alpha, beta) that returns r, with lo the highest floor this worker has
// read by then, keeps two rules:
//   r < beta                  => V <= r   (the node's value is at most r)
//   r > max(alpha, lo)        => V >= r   (at least r)
// Both follow child by child from fail-hard alpha-beta, also when a node raises its alpha to the floor
// or answers from the table. So a root that returns more than the floor has its exact score, and a root
// that returns the floor or less has a value below some proven root score: it is out of the best list.
// The table stores exactly these two facts, for the position, the colour just placed and the plies left.

/// One worker's pruned search: the shared floor and table, and the worker's move-ordering memory. It always
/// keeps the incremental threat state; the rescanning reference is the node-exact search's alone.
class PrunedLineSearch : private LineSearchCore {
 public:
  PrunedLineSearch(const SearchContext& context, const Board& board)
      : LineSearchCore(context, board, false),
        shared_(*context.shared),
        table_(shared_.Table().Allocated() ? &shared_.Table() : nullptr) {}

  /// Scores the task's root; a score at or below the highest floor read is only an upper bound.
  void Root(SearchTask& task) {
    const int32_t x = task.x;
    const int32_t y = task.y;
    floor_ = shared_.Floor();
    int32_t score = 0;
    if (floor_ == SharedSearch::kFirstFloor) {
      score = Node(x, y, BLACK, 0, floor_, kRootBeta);
    } else {
      // Most roots either fall short of the best proven score or tie with it; a window of that one score
      // (floor + 1) tells which, and only a root that beats it needs the open window for its exact score.
      const int32_t beta = floor_ + 2;
      score = Node(x, y, BLACK, 0, floor_, beta);
      if (score >= beta) score = Node(x, y, BLACK, 0, ReadFloor(), kRootBeta);
    }
    if (score > floor_ && !shared_.TimeRanOut()) shared_.ProveRootScore(score);
    task.score = score;
    task.bound = score > floor_ ? 0 : 1;
    task.line = RootLine(x, y);
  }

 private:
  int32_t Node(int32_t x, int32_t y, int32_t colour, int32_t depth, int32_t alpha, int32_t beta) {
    ++counts_.MinMaxCount;
    const int32_t plies_left = depth_limit_ - (depth + 1);
    if (plies_left <= 0) return Leaf(x, y, colour, depth);
    if (UsesTable(plies_left)) {
      // The probe comes after the stone is placed and measured: time enough to fetch its bucket.
      table_->Prefetch(NodeKey(position_.key() ^ ZobristKeys::Stone(colour, x, y), colour, plies_left));
    }
    position_.Place(x, y, colour);
    const int32_t score = ScoreAfterMove(x, y, colour, depth + 1, alpha, beta);
    position_.TakeBack();
    return score;
  }

  /// The table's key of a node: the stones, the colour just placed and the plies left below it.
  static uint64_t NodeKey(uint64_t stones, int32_t colour, int32_t plies_left) {
    return stones ^ (colour == BLACK ? ZobristKeys::BlackPlacedLast() : 0) ^ ZobristKeys::PliesLeft(plies_left);
  }

  /// Whether a node with these plies left below it probes and stores. The plies left are part of the key, so
  /// a search deeper than the keys reach goes without the table there; and so does every node when the
  /// table's memory could not be had.
  bool UsesTable(int32_t plies_left) const {
    return table_ != nullptr && plies_left >= kFewestPliesForTable && plies_left <= ZobristKeys::kMaxPliesLeft;
  }

  int32_t ReadFloor() {
    floor_ = std::max(floor_, shared_.Floor());
    return floor_;
  }

  int32_t ScoreAfterMove(int32_t x, int32_t y, int32_t colour, int32_t depth, int32_t alpha, int32_t beta) {
    ClearLine(depth);
    if (const std::optional<int32_t> score = ScoreWithoutExpanding(x, y, colour, depth)) return *score;

    const int32_t alpha_in = alpha;
    const int32_t beta_in = beta;
    alpha = std::max(alpha, ReadFloor());
    if (alpha >= beta) return beta;

    const int32_t plies_left = depth_limit_ - depth;
    const bool use_table = UsesTable(plies_left);
    const uint64_t key = use_table ? NodeKey(position_.key(), colour, plies_left) : 0;
    CandidateSquare table_move{};
    if (const auto entry = use_table ? table_->Probe(key) : std::nullopt) {
      if (entry->lower && entry->value >= beta) return beta;
      if (entry->upper && entry->value <= alpha) return alpha;
      if (entry->lower && entry->upper) return entry->value;
      table_move = {entry->move_x, entry->move_y};
    }

    CandidateList& candidates = CandidatesAt(depth);
    const int32_t child_colour = colour == WHITE ? BLACK : WHITE;
    OrderMoves(candidates, child_colour, depth, table_move);

    CandidateSquare best_move = table_move;
    int32_t result = 0;
    bool cut = false;
    if (colour == WHITE) {
      // BLACK moves next: this node maximises.
      for (const CandidateSquare& square : candidates) {
        alpha = std::max(alpha, ReadFloor());
        if (alpha >= beta) {
          cut = true;
          break;
        }
        const int32_t score = Node(square.x, square.y, BLACK, depth, alpha, beta);
        if (score > alpha) {
          alpha = score;
          best_move = square;
          NoteBetterMove(square, depth);
        }
        if (alpha >= beta) {
          cut = true;
          NoteCutoff(square, child_colour, depth, plies_left);
          break;
        }
      }
      result = cut ? beta : alpha;
    } else {
      // WHITE moves next: this node minimises.
      for (const CandidateSquare& square : candidates) {
        alpha = std::max(alpha, ReadFloor());
        if (beta <= alpha) {
          cut = true;
          break;
        }
        const int32_t score = Node(square.x, square.y, WHITE, depth, alpha, beta);
        if (score < beta) {
          beta = score;
          best_move = square;
          NoteBetterMove(square, depth);
        }
        if (beta <= alpha) {
          cut = true;
          NoteCutoff(square, child_colour, depth, plies_left);
          break;
        }
      }
      result = cut ? alpha : beta;
    }

    if (use_table && !shared_.TimeRanOut()) {
      TableEntry entry;
      entry.value = result;
      entry.upper = result < beta_in;
      entry.lower = result > std::max(alpha_in, floor_);
      entry.plies_left = plies_left;
      entry.move_x = best_move.x;
      entry.move_y = best_move.y;
      table_->Store(key, entry);
    }
    return result;
  }

  /// Puts the table's move first, then the killers of this depth, then the rest by history; ties keep
  /// the order of the candidate list.
  void OrderMoves(CandidateList& candidates, int32_t colour, int32_t depth, CandidateSquare table_move) {
    const auto& killers = KillersAt(depth);
    const auto& history = history_[ColourIndex(colour)];
    ranks_.resize(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) {
      const CandidateSquare& square = candidates[i];
      int32_t rank = history[CellIndex(square)];
      if (Same(square, table_move)) {
        rank = kTableMoveRank;
      } else if (Same(square, killers[0])) {
        rank = kKillerRank + 1;
      } else if (Same(square, killers[1])) {
        rank = kKillerRank;
      }
      ranks_[i] = rank;
    }
    // Insertion sort: the lists are short, and it is stable.
    for (size_t i = 1; i < candidates.size(); ++i) {
      const CandidateSquare square = candidates[i];
      const int32_t rank = ranks_[i];
      size_t j = i;
      for (; j > 0 && ranks_[j - 1] < rank; --j) {
        candidates[j] = candidates[j - 1];
        ranks_[j] = ranks_[j - 1];
      }
      candidates[j] = square;
      ranks_[j] = rank;
    }
  }

  void NoteCutoff(const CandidateSquare& square, int32_t colour, int32_t depth, int32_t plies_left) {
    auto& killers = KillersAt(depth);
    if (!Same(killers[0], square)) {
      killers[1] = killers[0];
      killers[0] = square;
    }
    history_[ColourIndex(colour)][CellIndex(square)] += plies_left * plies_left;
  }

  std::array<CandidateSquare, 2>& KillersAt(int32_t depth) {
    if (killers_.size() <= static_cast<size_t>(depth)) killers_.resize(static_cast<size_t>(depth) + 1);
    return killers_[static_cast<size_t>(depth)];
  }

  static bool Same(const CandidateSquare& a, const CandidateSquare& b) { return a.x == b.x && a.y == b.y; }
  static size_t ColourIndex(int32_t colour) { return colour == BLACK ? 0 : 1; }
  static size_t CellIndex(const CandidateSquare& square) {
    return static_cast<size_t>(square.x * kGridSize + square.y);
  }

  SharedSearch& shared_;
  TranspositionTable* const table_;  // null when the table has no memory
  int32_t floor_ = SharedSearch::kFirstFloor;
  std::vector<int32_t> ranks_;
  std::vector<std::array<CandidateSquare, 2>> killers_;  // two per depth
  std::array<std::array<int32_t, kGridSize * kGridSize>, 2> history_{};
};

}  // namespace

void RootQueue::Share(SearchTask* tasks, size_t count, const SearchPosition& root) {
  SearchPosition position(root);
  std::vector<int32_t> values(count);
  for (size_t i = 0; i < count; ++i) {
    int32_t black = 0;
    int32_t white = 0;
    values[i] = position.TryLeaf(tasks[i].x, tasks[i].y, BLACK, black, white) ? kRootMakesFive : black - white;
  }
  order_.resize(count);
  for (size_t i = 0; i < count; ++i) order_[i] = i;
  std::stable_sort(order_.begin(), order_.end(), [&values](size_t a, size_t b) { return values[a] > values[b]; });
  tasks_ = tasks;
}

SearchTask* RootQueue::Take() {
  const size_t index = next_.fetch_add(1, std::memory_order_relaxed);
  return index < order_.size() ? &tasks_[order_[index]] : nullptr;
}

void PrunedSearchWorker(const SearchContext& context, const Board& board, SearchTask& task) {
  PrunedLineSearch search(context, board);
  search.Root(task);
}

void SearchRoots(const SearchContext& context, RootQueue& roots, SearchTask*& searching) {
  searching = roots.Take();
  if (searching == nullptr) return;  // a thread that comes late has nothing to set up
  PrunedLineSearch search(context, context.root_position->board());
  for (; searching != nullptr; searching = roots.Take()) search.Root(*searching);
}

}  // namespace quintet
