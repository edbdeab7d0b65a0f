#include "protocol/engine_options.h"

#include <string>

#include "core/command_line.h"
#include "core/plain_number.h"

namespace quintet {
std::optional<int32_t> ReadLevel(std::string_view text) {
  const std::optional<int32_t> number = PlainNumber(text);
  if (!number) return std::nullopt;
  return LevelFromNumber(*number);
}

std::optional<int32_t> ReadOddLevel(std::string_view text) {
  const std::optional<int32_t> number = PlainNumber(text);
  if (!number || !IsOddLevel(*number)) return std::nullopt;
  return number;
}

void ApplyCommandLine(std::span<const std::string_view> arguments, SearchSettings& settings, std::ostream& errors) {
  const std::string needs = "a number from 1 to 15";
  const auto take_level = [&settings, &needs](std::string_view value) -> std::optional<std::string> {
    const std::optional<int32_t> level = ReadLevel(value);
    if (!level) return "--max-depth needs " + needs + ", not \"" + std::string(value) + "\"";
    settings.max_depth = *level;
    return std::nullopt;
  };
  CommandLineTable table;
  table.options = {{"--max-depth", "N", needs, "the level", take_level}};
  table.answers_help = false;  // a brain that exits at start forfeits its games
  table.stops_at_fault = false;
  for (const ArgumentComplaint& complaint : ReadCommandLine(arguments, table).complaints) {
    if (complaint.fault == ArgumentFault::kUnknownOption || complaint.fault == ArgumentFault::kStrayArgument) {
      errors << "pbrain-quintet: unknown argument \"" << complaint.argument << "\" ignored\n";
    } else {
      errors << "pbrain-quintet: " << complaint.text << "; the depth stays " << settings.max_depth << "\n";
    }
  }
}

}  // namespace quintet
