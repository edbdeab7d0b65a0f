#pragma once

// The game and what the move decision reads and writes, once per process.

#include "board/board.h"
#include "board/log.h"
#include "board/settings.h"
#include "platform/clock.h"
#include "platform/random_source.h"

namespace quintet {

/// The game and what the move decision reads and writes: the board, the settings, the counters, the log,
/// the clock and the random source. Exists once per process, inside the engine's state.
struct GameState {
  GameState(Clock& clock_source, RandomSource& random_source) : clock(clock_source), random(random_source) {}
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  Board board;  // all EMPTY, no border ring, until the first reset
  Settings settings;
  Counters counters;
  Log log;
  Clock& clock;
  RandomSource& random;  // main thread only
};

}  // namespace quintet
