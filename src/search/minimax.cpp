/*
 * Node-exact alpha-beta. Minimax and SearchWorker each build a LineSearch and score one move with
 * Node. Node places the stone, then ScoreAfterMove either scores without expanding or recurses
 * over the depth's candidates, and finally the stone is taken back. BLACK's replies maximise and
 * WHITE's minimise, since scores are BLACK minus WHITE.
 */
#include "search/minimax.h"

#include <algorithm>
#include <optional>

#include "board/five_in_row.h"
#include "search/line_search_core.h"

namespace quintet {
namespace {

constexpr int32_t kRootAlpha = -1000;
constexpr int32_t kRootBeta = 1000;

/// One worker's node-exact search: plain fail-hard alpha-beta over the candidates in their listed order.
class LineSearch : private LineSearchCore {
 public:
  LineSearch(const SearchContext& context, const Board& board)
      : LineSearchCore(context, board, context.RescanEveryNode != 0) {}

  /// Scores the position after the colour plays (x, y); the position is as before when it returns.
  int32_t Node(int32_t x, int32_t y, int32_t colour, int32_t depth, int32_t alpha, int32_t beta) {
    ++counts_.MinMaxCount;
    // The rescanning reference places the stone and recurses even at the depth limit.
    // ScoreWithoutExpanding then returns the static value there.
    if (rescan_) {
      const int32_t held = PlaceRescanned(x, y, colour);
      const int32_t score = ScoreAfterMove(x, y, colour, depth + 1, alpha, beta);
      TakeBackRescanned(x, y, held);
      return score;
    }
    // A child at the depth limit is only tried by Leaf and never placed, so the position needs no
    // take-back.
    if (depth + 1 >= depth_limit_) return Leaf(x, y, colour, depth);
    position_.Place(x, y, colour);
    const int32_t score = ScoreAfterMove(x, y, colour, depth + 1, alpha, beta);
    position_.TakeBack();
    return score;
  }

  /// The line the search of the root (x, y) expects, after Node has scored it.
  using LineSearchCore::RootLine;

 private:
  int32_t ScoreAfterMove(int32_t x, int32_t y, int32_t colour, int32_t depth, int32_t alpha, int32_t beta) {
    // The line is cleared before any early return, so that a five or a static value leaves no
    // stale line for the parent's NoteBetterMove to copy.
    ClearLine(depth);
    if (const std::optional<int32_t> score = ScoreWithoutExpanding(x, y, colour, depth)) return *score;

    const CandidateList& candidates = CandidatesAt(depth);
    if (colour == WHITE) {
      for (const CandidateSquare& square : candidates) {
        const int32_t score = Node(square.x, square.y, BLACK, depth, alpha, beta);
        if (score > alpha) {
          alpha = score;
          NoteBetterMove(square, depth);
        }
        // The cutoff is fail-hard: beta itself is returned, not the better score. For example,
        // with alpha 0 and beta 2, a child scoring 3 returns 2.
        if (beta <= alpha) return beta;
      }
      return alpha;
    }
    for (const CandidateSquare& square : candidates) {
      const int32_t score = Node(square.x, square.y, WHITE, depth, alpha, beta);
      if (score < beta) {
        beta = score;
        NoteBetterMove(square, depth);
      }
      if (beta <= alpha) return alpha;
    }
    return beta;
  }
};

}  // namespace

int32_t MakesFive(int32_t colour, const Board& board, int32_t x, int32_t y) {
  return FiveOrMoreThrough(board, colour, x, y) ? 1 : 0;
}

int32_t Minimax(const SearchContext& context, int32_t x, int32_t y, int32_t colour, const Board& board, int32_t depth,
                int32_t alpha, int32_t beta) {
  LineSearch search(context, board);
  return search.Node(x, y, colour, depth, alpha, beta);
}

void SearchWorker(const SearchContext& context, const Board& board, SearchTask& task) {
  LineSearch search(context, board);
  // Each root is scored as BLACK's move at depth 0 with a fresh LineSearch. Its counts reach the
  // shared counters when the search is destroyed on return.
  task.score = search.Node(task.x, task.y, BLACK, 0, kRootAlpha, kRootBeta);
  task.line = search.RootLine(task.x, task.y);
}

}  // namespace quintet
