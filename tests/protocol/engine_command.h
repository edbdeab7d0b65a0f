#pragma once

// Runs the built engine as a child process for the tests that drive it over pipes.

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace quintet::testing {

/// The command that starts the engine under test: QUINTET_ENGINE_COMMAND split at blanks when it is set
/// (for example "wine build-win64/pbrain-quintet64.exe" to test the Windows brain), else the engine
/// built beside these tests.
inline std::vector<std::string> EngineCommand() {
  const char* command = std::getenv("QUINTET_ENGINE_COMMAND");
  if (command == nullptr || *command == '\0') return {QUINTET_ENGINE_PATH};
  std::vector<std::string> argv;
  std::istringstream words(command);
  for (std::string word; words >> word;) argv.push_back(word);
  return argv;
}

}  // namespace quintet::testing
