#pragma once

// The threat scan: a colour's runs in four directions and its severity, its best run's value.

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/settings.h"
#include "threats/threat_recorder.h"

namespace quintet {

// RunInfo and StoneRuns carry no member initialisers: the scan keeps a record for every stone it may
// meet on its stack, and writes each one before it reads it. Use `RunInfo run{}` for a zeroed one.

/// The measurement of the run that starts at one stone in one direction.
struct RunInfo {
  int32_t count;   // stones of the colour in the window up to where the walk stopped
  int32_t open;    // 1 both ends open, 500 not the run's first stone, else 0
  int32_t closed;  // 1 both ends blocked
  int32_t near;    // P(-1): 1 EMPTY, 500 the colour, 0 blocked
  int32_t far;     // 1 when the walk met room and no blocker
  int32_t kind;    // open ends as the recorder takes them; 0 for a run that does not score
  int32_t value;   // 2 * count + 2 both ends open, 2 * count + 1 one end; 0 when not scoring

  bool operator==(const RunInfo&) const = default;
};

/// One stone of the colour and its runs in directions 0 to 3.
struct StoneRuns {
  int32_t x;
  int32_t y;
  std::array<RunInfo, 4> runs;
};

/// Measures the run that starts at the colour's stone (x, y) in one direction; a run that scores
/// (its first stone, at least one end open) also gets its kind and value.
RunInfo MeasureRun(const Board& board, int32_t colour, int32_t x, int32_t y, int32_t direction);

/// Rates one colour: returns its severity (the best run's value, 0 or 3 to 11) and, unless severity_only
/// is set, fills the list with the squares of every run whose value is the severity or severity + offset.
/// The list is cleared first. Counts the call in MostInARowCount.
int32_t ThreatScan(int32_t colour, const Board& board, ThreatList& list, int32_t offset, int32_t severity_only,
                   Counters& counters);

}  // namespace quintet
