#pragma once

// The core both searches share: a node's moves, leaves and time checks, and the line it expects.

#include <cstdint>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/settings.h"
#include "search/candidates.h"
#include "search/minimax.h"
#include "search/search_context.h"
#include "threats/search_position.h"
#include "threats/threat_recorder.h"

namespace quintet {

/// What both search workers (the node-exact one and the pruned one) do alike: one position on which each
/// line's stones are placed and taken back, the worker's own counts, the clock, leaves, static values and
/// one candidate list per depth, so that the nodes of a line allocate nothing once the lists have grown.
/// With RescanEveryNode set the nodes instead place their stones on a plain board and scan all of it, as
/// the search did before it kept a threat state: the reference that the bench compares with.
class LineSearchCore {
 public:
  LineSearchCore(const LineSearchCore&) = delete;
  LineSearchCore& operator=(const LineSearchCore&) = delete;

 protected:
  static constexpr int32_t kFiveScore = 5;

  /// rescan: the rescanning reference instead of the incremental threat state.
  LineSearchCore(const SearchContext& context, const Board& board, bool rescan);
  /// Adds the worker's counts to the shared counters.
  ~LineSearchCore();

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

  /// The score of a node whose stone (x, y) of the colour has just been placed, when it is not expanded:
  /// a five that the stone made, or the static value once the time is up or at the depth limit. Nothing
  /// when the node lists its candidates.
  std::optional<int32_t> ScoreWithoutExpanding(int32_t x, int32_t y, int32_t colour, int32_t depth) {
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
    return std::nullopt;
  }

  /// The rescanning reference's stone on its plain board; returns what the square held, for TakeBackRescanned.
  int32_t PlaceRescanned(int32_t x, int32_t y, int32_t colour) {
    int32_t& cell = board_.at(x, y);
    const int32_t held = cell;
    cell = colour;
    return held;
  }
  void TakeBackRescanned(int32_t x, int32_t y, int32_t held) { board_.at(x, y) = held; }

  /// The candidates of the current position, in the list kept for this depth (below the depth limit).
  CandidateList& CandidatesAt(int32_t depth);

  /// A node whose children are at this depth begins with no line: it stays so unless a child improves its
  /// value (a five, a static value or a table's answer leaves it so).
  void ClearLine(int32_t depth) {
    // The rescanning reference also calls its nodes at the depth limit and beyond: they have no line.
    if (static_cast<size_t>(depth) < line_lengths_.size()) line_lengths_[static_cast<size_t>(depth)] = 0;
  }
  /// The child (x, y) at this depth improved its node's value: the node's line becomes that move and the
  /// child's own line. Only improvements pay for this, never a node as such.
  void NoteBetterMove(const CandidateSquare& square, int32_t depth) {
    const auto row = static_cast<size_t>(depth);
    CandidateSquare* line = &lines_[row * line_stride_];
    line[0] = square;
    // A child at the depth limit is a leaf, which never cleared a line of its own.
    const size_t below = depth + 1 < depth_limit_ ? line_lengths_[row + 1] : 0;
    const CandidateSquare* child_line = &lines_[(row + 1) * line_stride_];
    for (size_t i = 0; i < below; ++i) line[i + 1] = child_line[i];
    line_lengths_[row] = below + 1;
  }
  /// The line that the search of the root (x, y) expects: the root move, then its best replies as far as the
  /// search followed them.
  CandidateList RootLine(int32_t x, int32_t y) const;

  const SearchContext& context_;
  SearchPosition position_;
  const bool rescan_;
  const int32_t depth_limit_;  // the settings' DepthLimit, fixed for the search
  WorkerCounts counts_;

 private:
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

  // Nodes an incremental search visits between two clock readings. A node costs about a microsecond and
  // an expanding node's leaves follow one another without a reading, so even with 100 leaves under it
  // and nodes ten times dearer than here, time-up is noticed well within a millisecond of the limit,
  // while a reading (about a fifth of a node's cost) is paid on under 2% of the nodes.
  static constexpr int64_t kNodesBetweenReadings = 64;

  /// Reads the clock and remembers a time-up it finds.
  bool TimeIsUp();
  /// Logs the time-up and raises TimeUpFlag; a pruned search's table takes nothing more from then on.
  void NoteTimeUp();
  /// Static value of the current position: BLACK's severity minus WHITE's.
  int32_t Evaluate();

  Board board_;                // only for the rescanning reference
  bool time_up_seen_ = false;  // some node of this worker found the turn's time spent
  int64_t next_reading_ = 0;   // the node count at which an expanding node next reads the clock
  // One list per depth that lists candidates (0 to depth_limit_ - 1), made up front so that none moves
  // while the nodes above still walk theirs.
  std::vector<CandidateList> candidates_;
  // The expected line below each depth (a triangular table kept square): row d holds the moves from depth
  // d on, as the node whose children are at depth d last improved its value; line_lengths_[d] of them.
  size_t line_stride_;
  std::vector<CandidateSquare> lines_;
  std::vector<size_t> line_lengths_;
  ThreatList black_squares_;  // the rescanning reference's lists
  ThreatList white_squares_;
  ListedCells black_cells_;  // the incremental search's lists
  ListedCells white_cells_;
};

}  // namespace quintet
