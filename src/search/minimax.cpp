#include "search/minimax.h"

#include <algorithm>
#include <vector>

#include "board/five_in_row.h"
#include "search/candidates.h"
#include "threats/search_position.h"
#include "threats/threat_recorder.h"
#include "threats/threat_scan.h"

namespace quintet {
namespace {

constexpr int32_t kFiveScore = 5;
constexpr int32_t kRootAlpha = -1000;
constexpr int32_t kRootBeta = 1000;
constexpr int32_t kTimeMargin = 300;  // milliseconds kept back from the turn's limit
// Nodes an incremental search visits between two clock readings. A node costs about a microsecond and
// an expanding node's leaves follow one another without a reading, so even with 100 leaves under it
// and nodes ten times dearer than here, time-up is noticed well within a millisecond of the limit,
// while a reading (about a fifth of a node's cost) is paid on under 2% of the nodes.
constexpr int64_t kNodesBetweenReadings = 64;

/// One worker's search: a single position on which each line's stones are placed and taken back again,
/// and one candidate list per depth, so that the nodes of a line allocate nothing once the lists have
/// grown. The position keeps the threat state up to date as stones come and go. With RescanEveryNode set
/// the nodes instead place their stones on a plain board and scan all of it, as the search did before
/// it kept a threat state: the reference that the bench compares with.
class LineSearch {
 public:
  LineSearch(const SearchContext& context, const Board& board)
      : context_(context),
        position_(board),
        board_(board),
        rescan_(context.settings.RescanEveryNode != 0),
        depth_limit_(context.settings.DepthLimit),
        candidates_(static_cast<size_t>(std::max(depth_limit_, 0))) {}
  LineSearch(const LineSearch&) = delete;
  LineSearch& operator=(const LineSearch&) = delete;
  ~LineSearch() { counts_.AddTo(context_.counters); }

  /// Scores the position after the colour plays (x, y); the position is as before when it returns.
  int32_t Node(int32_t x, int32_t y, int32_t colour, int32_t depth, int32_t alpha, int32_t beta) {
    ++counts_.MinMaxCount;
    if (rescan_) {
      int32_t& cell = board_.at(x, y);
      const int32_t held = cell;
      cell = colour;
      const int32_t score = ScoreAfterMove(x, y, colour, depth + 1, alpha, beta);
      board_.at(x, y) = held;
      return score;
    }
    if (depth + 1 >= depth_limit_) return Leaf(x, y, colour, depth);
    position_.Place(x, y, colour);
    const int32_t score = ScoreAfterMove(x, y, colour, depth + 1, alpha, beta);
    position_.TakeBack();
    return score;
  }

 private:
  /// A node at the depth limit: a five, or else the static value, without keeping the move.
  int32_t Leaf(int32_t x, int32_t y, int32_t colour, int32_t depth) {
    int32_t black = 0;
    int32_t white = 0;
    if (position_.TryLeaf(x, y, colour, black, white)) return colour == WHITE ? -kFiveScore : kFiveScore;
    // Below the root a leaf does not read the clock (a reading costs as much as the leaf's own work):
    // time-up is noticed at an expanding node (see TimeIsUpAtExpandingNode), and from then on every leaf
    // treats the time as up.
    if (depth == 0 ? TimeIsUp() : time_up_seen_) NoteTimeUp();
    counts_.MostInARowCount += 2;
    return black - white;
  }

  void NoteTimeUp() {
    context_.log("TimeUp, recursing back");
    context_.settings.TimeUpFlag.store(1, std::memory_order_relaxed);
  }

  int32_t ScoreAfterMove(int32_t x, int32_t y, int32_t colour, int32_t depth, int32_t alpha, int32_t beta) {
    if (rescan_) {
      if (MakesFive(WHITE, board_, x, y) != 0) return -kFiveScore;
      if (MakesFive(BLACK, board_, x, y) != 0) return kFiveScore;
    } else if (position_.MakesFive(x, y)) {
      // Only the colour just placed can have five through the square.
      return colour == WHITE ? -kFiveScore : kFiveScore;
    }
    if (TimeIsUpAtExpandingNode()) {
      NoteTimeUp();
      return Evaluate();
    }
    if (depth >= depth_limit_) return Evaluate();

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

  /// Whether an expanding node finds the time up: the rescanning reference reads the clock at every node
  /// as before; the incremental search at the first one and then once kNodesBetweenReadings nodes have
  /// passed, and once it has seen the time up every expanding node finds it up.
  bool TimeIsUpAtExpandingNode() {
    if (rescan_) return TimeIsUp();
    if (time_up_seen_) return true;
    if (counts_.MinMaxCount < next_reading_) return false;
    next_reading_ = counts_.MinMaxCount + kNodesBetweenReadings;
    return TimeIsUp();
  }

  bool TimeIsUp() {
    const bool up = quintet::TimeIsUp(context_.settings, context_.clock);
    time_up_seen_ = time_up_seen_ || up;
    return up;
  }

  /// Static value of the current position: BLACK's severity minus WHITE's.
  int32_t Evaluate() {
    if (rescan_) {
      const int32_t black = ThreatScan(BLACK, board_, black_squares_, 1, 1, context_.counters);
      const int32_t white = ThreatScan(WHITE, board_, white_squares_, 1, 1, context_.counters);
      return black - white;
    }
    counts_.MostInARowCount += 2;
    return position_.Severity(BLACK) - position_.Severity(WHITE);
  }

  /// The candidates of the current position, in the list kept for this depth.
  const CandidateList& CandidatesAt(int32_t depth) {
    // A deque keeps the lists of the open nodes above in place while deeper ones are added.
    CandidateList& list = candidates_[static_cast<size_t>(depth)];
    if (rescan_) {
      ListThreatCandidates(board_, list, context_.counters, black_squares_, white_squares_);
    } else {
      ListThreatCandidates(position_, list, counts_, black_squares_, white_squares_);
    }
    return list;
  }

  const SearchContext& context_;
  SearchPosition position_;
  Board board_;  // only for the rescanning reference
  const bool rescan_;
  bool time_up_seen_ = false;  // some node of this worker found the turn's time spent
  int64_t next_reading_ = 0;   // the node count at which an expanding node next reads the clock
  WorkerCounts counts_;
  const int32_t depth_limit_;  // the settings' DepthLimit, fixed for the search
  // One list per depth that lists candidates (0 to depth_limit_ - 1), made up front so that none moves
  // while the nodes above still walk theirs.
  std::vector<CandidateList> candidates_;
  ThreatList black_squares_;
  ThreatList white_squares_;
};

}  // namespace

bool TimeIsUp(const Settings& settings, Clock& clock) {
  const uint32_t now = clock.TickCount();
  const auto elapsed = static_cast<int32_t>(now - static_cast<uint32_t>(settings.TurnStartTick));
  // In 64 bits, so that a TimeoutTurn near the bottom of the range cannot wrap into "never up".
  return static_cast<int64_t>(elapsed) > static_cast<int64_t>(settings.TimeoutTurn) - kTimeMargin;
}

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
