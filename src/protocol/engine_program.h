#pragma once

// The engine process: what pbrain-quintet and pbrain-quintet-strong run between their start and their exit.

#include <span>
#include <string_view>

#include "search/search_settings.h"

namespace quintet {

/// Runs the engine on the process's standard streams until END or the end of input, with the system's clock,
/// threads and random source: settings as given, then the command line (the arguments after the program's
/// name) applied over them. Returns the exit code.
int RunEngineProgram(std::span<const std::string_view> arguments, const SearchSettings& settings);

}  // namespace quintet
