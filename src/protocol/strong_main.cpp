// pbrain-quintet-strong: the engine playing Strong with no option, for managers that start a brain bare.

#include <string_view>
#include <vector>

#include "protocol/engine_program.h"
#include "search/search_settings.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  quintet::SearchSettings settings;
  settings.strong = true;
  return quintet::RunEngineProgram(arguments, settings);
}
