#include "search/minimax.h"

#include <algorithm>
#include <deque>

#include "board/five_in_row.h"
#include "search/candidates.h"
#include "threats/threat_recorder.h"
#include "threats/threat_scan.h"

namespace quintet {
namespace {

constexpr int32_t kFiveScore = 5;
constexpr int32_t kRootAlpha = -1000;
constexpr int32_t kRootBeta = 1000;
constexpr int32_t kTimeMargin = 300;  // milliseconds kept back from the turn's limit

/// One worker's search: a single board on which each line's stones are placed and taken back again, and
/// one candidate list per depth, so that the nodes of a line allocate nothing once the lists have grown.
class LineSearch {
 public:
  LineSearch(const SearchContext& context, const Board& board) : context_(context), board_(board) {}

  /// Scores the position after the colour plays (x, y); the board is as before when it returns.
  int32_t Node(int32_t x, int32_t y, int32_t colour, int32_t depth, int32_t alpha, int32_t beta) {
    Bump(context_.counters.MinMaxCount);
    int32_t& cell = board_.at(x, y);
    const int32_t held = cell;
    cell = colour;
    const int32_t score = ScoreAfterMove(x, y, colour, depth + 1, alpha, beta);
    board_.at(x, y) = held;
    return score;
  }

 private:
  int32_t ScoreAfterMove(int32_t x, int32_t y, int32_t colour, int32_t depth, int32_t alpha, int32_t beta) {
    if (MakesFive(WHITE, board_, x, y) != 0) return -kFiveScore;
    if (MakesFive(BLACK, board_, x, y) != 0) return kFiveScore;
    if (TimeIsUp()) {
      context_.log("TimeUp, recursing back");
      context_.settings.TimeUpFlag.store(1, std::memory_order_relaxed);
      return Evaluate();
    }
    if (depth >= context_.settings.DepthLimit) return Evaluate();

    const CandidateList& candidates = CandidatesAt(depth);
    if (colour == WHITE) {
      for (const CandidateSquare& square : candidates) {
        alpha = std::max(alpha, Node(square.x, square.y, BLACK, depth, alpha, beta));
        if (beta <= alpha) return beta;
      }
      return alpha;
    }
    for (const CandidateSquare& square : candidates) {
      beta = std::min(beta, Node(square.x, square.y, WHITE, depth, alpha, beta));
      if (beta <= alpha) return alpha;
    }
    return beta;
  }

  bool TimeIsUp() const {
    const Settings& settings = context_.settings;
    const uint32_t now = context_.clock.TickCount();
    const auto elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(settings.TurnStartTick));
    // In 64 bits, so that a TimeoutTurn near the bottom of the range cannot wrap into "never up".
    return static_cast<int64_t>(elapsed) > static_cast<int64_t>(settings.TimeoutTurn) - kTimeMargin;
  }

  /// Static value of the current position: BLACK's severity minus WHITE's.
  int32_t Evaluate() {
    const int32_t black = ThreatScan(BLACK, board_, black_squares_, 1, 1, context_.counters);
    const int32_t white = ThreatScan(WHITE, board_, white_squares_, 1, 1, context_.counters);
    return black - white;
  }

  /// The candidates of the current position, in the list kept for this depth.
  const CandidateList& CandidatesAt(int32_t depth) {
    // A deque keeps the lists of the open nodes above in place while deeper ones are added.
    while (candidates_.size() <= static_cast<size_t>(depth)) candidates_.emplace_back();
    CandidateList& list = candidates_[static_cast<size_t>(depth)];
    ListThreatCandidates(board_, list, context_.counters, black_squares_, white_squares_);
    return list;
  }

  const SearchContext& context_;
  Board board_;
  std::deque<CandidateList> candidates_;
  ThreatList black_squares_;
  ThreatList white_squares_;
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
  task.score = search.Node(task.x, task.y, BLACK, 0, kRootAlpha, kRootBeta);
}

}  // namespace quintet
