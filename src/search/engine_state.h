#pragma once

// Everything one engine owns: the game, the search's table and pool, and its last decision.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "board/game_state.h"
#include "decision/decision_record.h"
#include "platform/worker_launcher.h"
#include "search/search_pool.h"
#include "search/search_settings.h"
#include "search/transposition_table.h"
#include "solver/threat_solver.h"

namespace quintet {

/// Everything the engine keeps for the life of the process: the game, and the search's workers, pool and
/// table. Created once, passed by reference. Tests build their own with a fake clock, a scripted generator
/// and an inline launcher.
struct EngineState : GameState {
  /// pool_launcher starts the pool's helpers, which stay for the process; root_launcher the node-exact
  /// search's one worker per root, whose threads should end with each decision (a ThreadLauncher for one
  /// round); search_threads is how many threads search a pruned decision, the calling thread included;
  /// table_memory is where the table's memory comes from.
  EngineState(Clock& clock_source, RandomSource& random_source, WorkerLauncher& pool_launcher,
              WorkerLauncher& root_launcher, size_t table_bytes = TranspositionTable::kDefaultBytes,
              int32_t search_threads = HardwareThreadCount(),
              TranspositionTable::MemorySource table_memory = AllocateLargeMemory)
      : GameState(clock_source, random_source),
        root_workers(root_launcher),
        table(table_bytes, std::move(table_memory)),
        pool(pool_launcher, search_threads) {}
  /// As above with one launcher for both searches: an inline one in tests and on the web page.
  EngineState(Clock& clock_source, RandomSource& random_source, WorkerLauncher& worker_launcher,
              size_t table_bytes = TranspositionTable::kDefaultBytes, int32_t search_threads = HardwareThreadCount(),
              TranspositionTable::MemorySource table_memory = AllocateLargeMemory)
      : EngineState(clock_source, random_source, worker_launcher, worker_launcher, table_bytes, search_threads,
                    std::move(table_memory)) {}

  WorkerLauncher& root_workers;  // the node-exact search's, one worker per root
  SearchSettings search_settings;
  TranspositionTable table;  // the pruned search's, kept from decision to decision; memory taken at START
  SearchPool pool;           // the pruned search's threads, started at START and kept
  // The last decision as data: the move decision fills it when handed it, and the search driver always.
  DecisionRecord last_decision;
  // The manager's memory limit in bytes (INFO max_memory; 0: none). Only Strong sizes itself by it.
  size_t memory_limit_bytes = 0;
  // The deep levels' threat-space solver, taken at their first decision and kept (levels 1 to 7 never use it).
  std::unique_ptr<ThreatSolver> solver;
  // Strong's own state (its table, a proven win it is playing out), taken at its first decision; its type
  // is Strong's, which sits above this layer.
  std::shared_ptr<void> strong;
};

}  // namespace quintet
