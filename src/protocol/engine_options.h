#pragma once
// The engine's own command line and the level readers that the hosts share (INFO max_depth, the bench, the
// review, the page).

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "search/search_settings.h"

namespace quintet {

/// The level a host names (INFO max_depth, --max-depth): decimal digits only, 1 to 15, an even number taken as
/// the odd one below; nothing for any other text.
std::optional<int32_t> ReadLevel(std::string_view text);

/// The level as the page and the review take it: decimal digits only, an odd number from 1 to 15 (IsOddLevel);
/// nothing for any other text.
std::optional<int32_t> ReadOddLevel(std::string_view text);

/// The manager's memory limit (INFO max_memory): bytes in decimal digits only, at most 18 of them, 0 for no
/// limit; nothing for any other text.
std::optional<uint64_t> ReadMemoryLimit(std::string_view text);

/// Applies the engine's command line (the arguments after the program's name) to settings: `--max-depth N` or
/// `--max-depth=N` sets the level, `--strong` chooses Strong; the last of them given wins. Anything wrong is written as
/// a line to errors and changes nothing, so the engine always starts: a manager's brain that exits at start forfeits
/// its games.
void ApplyCommandLine(std::span<const std::string_view> arguments, SearchSettings& settings, std::ostream& errors);

}  // namespace quintet
