#include "threats/threat_scan.h"

namespace quintet {
namespace {

constexpr int32_t kNotFirstStone = 500;  // near/open value of a stone that continues a run
constexpr int32_t kWindow = 4;           // the walk looks at P(1) to P(4)

bool Scores(const RunInfo& run) { return run.near != kNotFirstStone && run.closed == 0; }

/// Gives a scoring run its kind and value.
void Rate(RunInfo& run) {
  if (run.open == 1) {
    run.kind = 3;
    run.value = 2 * run.count + 2;
  } else if (run.near == 1) {
    run.kind = 1;
    run.value = 2 * run.count + 1;
  } else {
    run.kind = 2;
    run.value = 2 * run.count + 1;
  }
}

}  // namespace

RunInfo MeasureRun(const Board& board, int32_t colour, int32_t x, int32_t y, int32_t direction) {
  const int32_t opponent = colour == BLACK ? WHITE : BLACK;
  const Direction step = kDirections[static_cast<size_t>(direction)];
  RunInfo run{};
  run.count = 1;
  run.far = 0;
  for (int32_t k = 1; k <= kWindow; ++k) {
    // Toward x = 0 only this direction walks; it never reads a cell on or before line 0.
    if (direction == 3 && x - k <= 0) continue;
    const int32_t cell = board.at(x + k * step.dx, y + k * step.dy);
    if (cell == colour) {
      ++run.count;
      continue;
    }
    if (cell == EMPTY) {
      run.far = 1;
      continue;
    }
    // An opponent's stone straight after an empty square does not stop the walk; one after anything else does.
    const bool blocked =
        cell == BORDER || (cell == opponent && board.at(x + (k - 1) * step.dx, y + (k - 1) * step.dy) != EMPTY);
    if (blocked) {
      run.far = 0;
      break;
    }
  }

  const int32_t before = board.at(x - step.dx, y - step.dy);
  if (before == EMPTY) {
    run.near = 1;
  } else if (before == colour) {
    run.near = kNotFirstStone;
  } else {
    run.near = 0;
  }
  if (run.near == 1 && run.far == 1) {
    run.open = 1;
  } else if (run.near == kNotFirstStone) {
    run.open = kNotFirstStone;
  } else {
    run.open = 0;
  }
  run.closed = (run.near == 0 && run.far == 0) ? 1 : 0;
  if (Scores(run)) Rate(run);
  return run;
}

int32_t ThreatScan(int32_t colour, const Board& board, ThreatList& list, int32_t offset, int32_t severity_only,
                   Counters& counters) {
  Bump(counters.MostInARowCount);
  list.clear();

  // At most one record per square of the play area; only the first n are written and read.
  std::array<StoneRuns, kPlayLast * kPlayLast> stones;
  size_t n = 0;
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      if (board.at(x, y) != colour) continue;
      StoneRuns& record = stones[n++];
      record.x = x;
      record.y = y;
      for (int32_t d = 0; d < 4; ++d) record.runs[static_cast<size_t>(d)] = MeasureRun(board, colour, x, y, d);
    }
  }

  int32_t severity = 0;
  for (size_t i = 0; i < n; ++i) {
    for (const RunInfo& run : stones[i].runs) {
      if (run.value > severity) severity = run.value;
    }
  }

  if (severity_only != 0) return severity;
  for (size_t i = 0; i < n; ++i) {
    const StoneRuns& record = stones[i];
    for (int32_t d = 0; d < 4; ++d) {
      const RunInfo& run = record.runs[static_cast<size_t>(d)];
      if (run.value == 0) continue;  // only scoring runs have a value
      if (run.value == severity || run.value == severity + offset) {
        RecordThreatSquares(board, record.x, record.y, d, run.count, run.kind, list);
      }
    }
  }
  return severity;
}

}  // namespace quintet
