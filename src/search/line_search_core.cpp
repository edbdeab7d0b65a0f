/*
 * Sizes the per-depth candidate lists and the square line table from DepthLimit. Each step
 * (listing candidates, evaluating) takes either the rescanning board path or the incremental
 * position path according to rescan_. The incremental path gathers its counts privately, and they
 * reach the shared counters only when the core is destroyed.
 */
#include "search/line_search_core.h"

#include <algorithm>

#include "search/shared_search.h"
#include "threats/threat_scan.h"

namespace quintet {

// A negative DepthLimit is taken as 0, which leaves the lists empty. With DepthLimit 3, the line
// table is 4 by 4 (16 squares) and line_lengths_ holds 4 entries.
LineSearchCore::LineSearchCore(const SearchContext& context, const Board& board, bool rescan)
    : context_(context),
      position_(context.root_position != nullptr ? SearchPosition(*context.root_position) : SearchPosition(board)),
      rescan_(rescan),
      depth_limit_(context.settings.DepthLimit),
      board_(board),
      candidates_(static_cast<size_t>(std::max(depth_limit_, 0))),
      line_stride_(static_cast<size_t>(std::max(depth_limit_, 0)) + 1),
      lines_(line_stride_ * line_stride_),
      line_lengths_(line_stride_, 0) {}

LineSearchCore::~LineSearchCore() { counts_.AddTo(context_.counters); }

CandidateList& LineSearchCore::CandidatesAt(int32_t depth) {
  CandidateList& list = candidates_[static_cast<size_t>(depth)];
  if (rescan_) {
    ListThreatCandidates(board_, list, context_.counters, black_squares_, white_squares_);
  } else {
    // This path counts into the worker's own counts_, while the rescanning path above writes
    // straight to the shared counters.
    ListThreatCandidates(position_, list, counts_, black_cells_, white_cells_);
  }
  return list;
}

CandidateList LineSearchCore::RootLine(int32_t x, int32_t y) const {
  CandidateList line = {{x, y}};
  // Below a root at the depth limit there is nothing; else the line of the root's children.
  const size_t below = depth_limit_ > 1 ? line_lengths_[1] : 0;
  line.insert(line.end(), lines_.begin() + static_cast<std::ptrdiff_t>(line_stride_),
              lines_.begin() + static_cast<std::ptrdiff_t>(line_stride_ + below));
  return line;
}

bool LineSearchCore::TimeIsUp() {
  const bool up = context_.settings.TurnSpent(context_.clock.TickCount());
  time_up_seen_ = time_up_seen_ || up;
  return up;
}

void LineSearchCore::NoteTimeUp() {
  context_.log("TimeUp, recursing back");
  context_.settings.TimeUpFlag.store(1, std::memory_order_relaxed);
  if (context_.shared != nullptr) context_.shared->NoteTimeRanOut();
}

int32_t LineSearchCore::Evaluate() {
  if (rescan_) {
    const int32_t black = ThreatScan(BLACK, board_, black_squares_, 1, 1, context_.counters);
    const int32_t white = ThreatScan(WHITE, board_, white_squares_, 1, 1, context_.counters);
    return black - white;
  }
  // Adds two to stand for the two scans that the rescanning path counts when it evaluates.
  counts_.MostInARowCount += 2;
  return position_.Severity(BLACK) - position_.Severity(WHITE);
}

}  // namespace quintet
