/*
 * Turns text from a host into search levels and a memory limit, and applies the engine's own
 * command line to SearchSettings. Both level readers parse with PlainNumber and then narrow the
 * value: ReadLevel through LevelFromNumber, ReadOddLevel through IsOddLevel. ReadMemoryLimit
 * parses its own digits into 64 bits. ApplyCommandLine builds an option table, reads every
 * argument, and writes each complaint to errors instead of failing.
 */
#include "protocol/engine_options.h"

#include <string>

#include "core/command_line.h"
#include "core/plain_number.h"

namespace quintet {
// Parsing and range are split here: PlainNumber refuses text that is not a plain number, then
// LevelFromNumber decides the level or nothing.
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

std::optional<uint64_t> ReadMemoryLimit(std::string_view text) {
  // Eighteen nines is below 2^64 (about 1.8×10^19), so bytes * 10 + digit can never wrap.
  constexpr size_t kMostDigits = 18;  // far above any machine's memory, and no overflow
  if (text.empty() || text.size() > kMostDigits) return std::nullopt;
  uint64_t bytes = 0;
  for (const char c : text) {
    // Any non-digit refuses the whole text, so "-1", "+5" and "12 " all give nothing.
    if (c < '0' || c > '9') return std::nullopt;
    bytes = bytes * 10 + static_cast<uint64_t>(c - '0');
  }
  return bytes;
}

void ApplyCommandLine(std::span<const std::string_view> arguments, SearchSettings& settings, std::ostream& errors) {
  const std::string needs = "a number from 1 to 15";
  const auto take_level = [&settings, &needs](std::string_view value) -> std::optional<std::string> {
    const std::optional<int32_t> level = ReadLevel(value);
    if (!level) return "--max-depth needs " + needs + ", not \"" + std::string(value) + "\"";
    settings.max_depth = *level;
    settings.strong = false;  // the last of --max-depth and --strong wins
    return std::nullopt;
  };
  CommandLineTable table;
  table.options = {{"--max-depth", "N", needs, "the level", take_level},
                   {"--strong", "", "", "Strong instead of a level", Sets(settings.strong, true)}};
  table.answers_help = false;  // a brain that exits at start forfeits its games
  table.stops_at_fault = false;
  for (const ArgumentComplaint& complaint : ReadCommandLine(arguments, table).complaints) {
    if (complaint.fault == ArgumentFault::kUnknownOption || complaint.fault == ArgumentFault::kStrayArgument) {
      errors << "pbrain-quintet: unknown argument \"" << complaint.argument << "\" ignored\n";
    } else if (complaint.fault == ArgumentFault::kUnwantedValue) {
      errors << "pbrain-quintet: " << complaint.text << "; ignored\n";
    } else {
      // settings.max_depth is read when the complaint is written, after ReadCommandLine has
      // finished, so it shows the level the whole reading left in place.
      errors << "pbrain-quintet: " << complaint.text << "; the depth stays " << settings.max_depth << "\n";
    }
  }
}

}  // namespace quintet
