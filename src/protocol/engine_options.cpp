#include "protocol/engine_options.h"

#include <string>

#include "board/plain_number.h"

namespace quintet {
namespace {

constexpr std::string_view kMaxDepthOption = "--max-depth";

}  // namespace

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
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    std::optional<std::string_view> value;
    if (argument == kMaxDepthOption) {
      if (i + 1 < arguments.size()) value = arguments[++i];
    } else if (argument.starts_with(std::string(kMaxDepthOption) + "=")) {
      value = argument.substr(kMaxDepthOption.size() + 1);
    } else {
      errors << "pbrain-quintet: unknown argument \"" << argument << "\" ignored\n";
      continue;
    }
    const std::optional<int32_t> level = value ? ReadLevel(*value) : std::nullopt;
    if (level) {
      settings.max_depth = *level;
    } else {
      errors << "pbrain-quintet: --max-depth needs a number from 1 to 15"
             << (value ? ", not \"" + std::string(*value) + "\"" : std::string()) << "; the depth stays "
             << settings.max_depth << "\n";
    }
  }
}

}  // namespace quintet
