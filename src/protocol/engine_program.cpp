#include "protocol/engine_program.h"

#include <iostream>

#include "platform/clock.h"
#include "platform/line_io.h"
#include "platform/random_source.h"
#include "platform/standard_streams.h"
#include "platform/worker_launcher.h"
#include "protocol/command_loop.h"
#include "protocol/engine_move.h"
#include "protocol/engine_options.h"
#include "search/engine_state.h"

namespace quintet {

int RunEngineProgram(std::span<const std::string_view> arguments, const SearchSettings& settings) {
  PrepareStandardStreams();
  SystemClock clock;
  SeededRandom random;
  ThreadLauncher pool_threads;  // kept from START to the end: a decision starts no thread
  // The node-exact search's thread per root ends with its decision.
  ThreadLauncher root_threads(ThreadLauncher::ThreadLife::kOneRound);
  EngineState state(clock, random, pool_threads, root_threads);
  state.search_settings = settings;
  ApplyCommandLine(arguments, state.search_settings, std::cerr);
  StreamLineInput input(std::cin);
  StreamLineOutput output(std::cout);
  return RunEngine(state, input, output, EngineMoveDecision(state));
}

}  // namespace quintet
