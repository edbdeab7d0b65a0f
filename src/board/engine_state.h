#pragma once

#include "board/board.h"
#include "board/log.h"
#include "board/settings.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/worker_launcher.h"
#include "search/transposition_table.h"

namespace quintet {

/// Everything the engine keeps for the life of the process: created once, passed by reference.
/// Tests build their own with a fake clock, a scripted generator and an inline launcher.
struct EngineState {
  EngineState(Clock& clock_source, RandomSource& random_source, WorkerLauncher& worker_launcher,
              size_t table_bytes = TranspositionTable::kDefaultBytes)
      : clock(clock_source), random(random_source), workers(worker_launcher), table(table_bytes) {}
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  Board board;  // all EMPTY, no border ring, until the first reset
  Settings settings;
  Counters counters;
  Log log;
  Clock& clock;
  RandomSource& random;  // main thread only
  WorkerLauncher& workers;
  TranspositionTable table;  // the pruned search's, kept from decision to decision; memory taken at START
};

}  // namespace quintet
