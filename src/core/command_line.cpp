/*
 * Reads a program's arguments against a table of option rows, and writes that table as help.
 * ReadCommandLine walks the arguments once, splits each option at '=', finds its row and hands the
 * value to the row's taker. Every fault goes through one helper that records a complaint and says
 * whether to stop. WriteOptionHelp measures the widest option first, then pads each help line into
 * one column beside it.
 */
#include "core/command_line.h"

#include <algorithm>

namespace quintet {
namespace {

constexpr std::string_view kHelpName = "--help";
constexpr std::string_view kShortHelpName = "-h";
constexpr std::string_view kHelpHelp = "this text";
constexpr std::string_view kEndOfOptions = "--";
constexpr size_t kHelpIndent = 2;
constexpr size_t kHelpGap = 3;

const CommandLineOption* FindOption(const CommandLineTable& table, std::string_view name) {
  // Not std::ranges::find: the WebAssembly build's standard library lacks the ranges algorithms.
  const auto found = std::find_if(table.options.begin(), table.options.end(),
                                  [name](const CommandLineOption& option) { return option.name == name; });
  return found == table.options.end() ? nullptr : &*found;
}

// A lone "-" is not an option, so it goes to the positional taker.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

// The option as the help shows it, as in "--depth N"; a switch shows its name alone.
std::string Shown(std::string_view name, std::string_view value_name) {
  return value_name.empty() ? std::string(name) : std::string(name) + " " + std::string(value_name);
}

}  // namespace

CommandLineReading ReadCommandLine(std::span<const std::string_view> arguments, const CommandLineTable& table) {
  CommandLineReading reading;
  // Records the complaint, then returns true when the table wants the reading to stop at the first
  // fault.
  const auto fault = [&reading, &table](ArgumentFault kind, std::string_view argument, std::string text) {
    reading.complaints.push_back({kind, std::string(argument), std::move(text)});
    return table.stops_at_fault;
  };
  bool options_ended = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Only the first "--" ends the options; a later one is an ordinary positional argument.
    if (!options_ended && argument == kEndOfOptions) {
      options_ended = true;
      continue;
    }
    if (options_ended || !IsOption(argument)) {
      if (!table.positional) {
        if (fault(ArgumentFault::kStrayArgument, argument, "unexpected argument " + std::string(argument))) break;
      } else if (std::optional<std::string> refused = table.positional(argument)) {
        if (fault(ArgumentFault::kRefusedValue, argument, std::move(*refused))) break;
      }
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view> value;
    if (equals != std::string_view::npos) value = argument.substr(equals + 1);
    // With answers_help on, a row named --help or -h is never looked up.
    const bool asks_help = table.answers_help && (name == kHelpName || name == kShortHelpName);
    const CommandLineOption* option = asks_help ? nullptr : FindOption(table, name);
    if (!asks_help && !option) {
      if (fault(ArgumentFault::kUnknownOption, name, "unknown option " + std::string(name))) break;
      continue;
    }
    const bool takes_value = option && !option->value_name.empty();
    // This also catches "--help=x": help has no row, so it takes no value.
    if (value && !takes_value) {
      if (fault(ArgumentFault::kUnwantedValue, name, std::string(name) + " takes no value")) break;
      continue;
    }
    if (asks_help) {
      reading.help = true;
      break;
    }
    // A missing value in the last argument always ends the reading, whatever stops_at_fault says.
    if (takes_value && !value) {
      if (i + 1 == arguments.size()) {
        fault(ArgumentFault::kMissingValue, name, std::string(name) + " needs " + std::string(option->needs));
        break;
      }
      value = arguments[++i];
    }
    // A switch's taker receives an empty value.
    if (std::optional<std::string> refused = option->take(value.value_or(std::string_view()))) {
      if (fault(ArgumentFault::kRefusedValue, name, std::move(*refused))) break;
    }
  }
  return reading;
}

void WriteOptionHelp(const CommandLineTable& table, std::ostream& out) {
  // --help counts toward the width only when it is written.
  size_t widest = table.answers_help ? kHelpName.size() : 0;
  for (const CommandLineOption& option : table.options) {
    widest = std::max(widest, Shown(option.name, option.value_name).size());
  }
  const auto write = [&out, widest](const std::string& shown, std::string_view help) {
    out << std::string(kHelpIndent, ' ') << shown;
    size_t column = shown.size();
    // Each '\n' starts a new line indented to the same column. For "ab\ncd" the loop writes "ab"
    // beside the option, then "cd" under it, and stops once start passes the end. An empty help
    // still writes one line.
    for (size_t start = 0; start <= help.size();) {
      const size_t end = std::min(help.find('\n', start), help.size());
      out << std::string(widest + kHelpGap - column, ' ') << help.substr(start, end - start) << "\n";
      out << (end < help.size() ? std::string(kHelpIndent, ' ') : std::string());
      column = 0;
      start = end + 1;
    }
  };
  for (const CommandLineOption& option : table.options) write(Shown(option.name, option.value_name), option.help);
  if (table.answers_help) write(std::string(kHelpName), kHelpHelp);
}

}  // namespace quintet
