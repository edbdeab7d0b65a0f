#include <cstdint>
#include <iostream>
#include <string_view>
#include <vector>

#include "decision/think.h"
#include "platform/clock.h"
#include "platform/line_io.h"
#include "platform/random_source.h"
#include "platform/standard_streams.h"
#include "platform/worker_launcher.h"
#include "protocol/command_loop.h"
#include "protocol/engine_options.h"
#include "search/engine_state.h"
#include "search/search_driver.h"

int main(int argc, char** argv) {
  quintet::PrepareStandardStreams();
  quintet::SystemClock clock;
  quintet::SeededRandom random;
  quintet::ThreadLauncher pool_threads;  // kept from START to the end: a decision starts no thread
  // The node-exact search's thread per root ends with its decision.
  quintet::ThreadLauncher root_threads(quintet::ThreadLauncher::ThreadLife::kOneRound);
  quintet::EngineState state(clock, random, pool_threads, root_threads);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  quintet::ApplyCommandLine(arguments, state.search_settings, std::cerr);
  quintet::StreamLineInput input(std::cin);
  quintet::StreamLineOutput output(std::cout);
  const quintet::MoveSearch search = [&state](int32_t x, int32_t y) { return quintet::SearchBestMove(state, x, y); };
  return quintet::RunEngine(state, input, output,
                            [&state, &search] { return quintet::Think(state, search, &state.last_decision); });
}
