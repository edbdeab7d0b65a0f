#include <iostream>

#include "board/engine_state.h"
#include "platform/clock.h"
#include "platform/line_io.h"
#include "platform/random_source.h"
#include "platform/worker_launcher.h"
#include "protocol/command_loop.h"

int main() {
  quintet::SystemClock clock;
  quintet::SeededRandom random;
  quintet::ThreadLauncher workers;
  quintet::EngineState state(clock, random, workers);
  quintet::StreamLineInput input(std::cin);
  quintet::StreamLineOutput output(std::cout);
  return quintet::RunEngine(state, input, output);
}
