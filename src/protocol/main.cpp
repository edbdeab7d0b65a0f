// pbrain-quintet: the engine a manager starts, at its default level unless its command line chooses another.

#include <string_view>
#include <vector>

#include "protocol/engine_program.h"
#include "search/search_settings.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return quintet::RunEngineProgram(arguments, quintet::SearchSettings{});
}
