#pragma once
// The programs' command lines read against a table of options: each program lists its options once, as rows,
// and this reader takes `--name value`, `--name=value`, switches, `--help` and the arguments that are not
// options. Plain text only: what a value means is the row's own business.

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quintet {

/// What a row does with its value (empty for a switch): a complaint, ready to show, when it refuses the value.
using ArgumentTaker = std::function<std::optional<std::string>(std::string_view value)>;

/// One option a program takes.
struct CommandLineOption {
  std::string_view name;        // "--depth"
  std::string_view value_name;  // the value's name in the help ("N", "FILE"); empty for a switch, which takes none
  std::string_view needs;       // what a missing value should have been: "--depth needs " + needs
  std::string_view help;        // the help's words for the option; each '\n' starts a line under the first
  ArgumentTaker take;
};

/// A program's options and what it does with the arguments that are not options.
struct CommandLineTable {
  std::vector<CommandLineOption> options;
  ArgumentTaker positional;    // takes each argument that is not an option; none: every such argument is a fault
  bool answers_help = true;    // --help and -h stop the reading and ask for the help
  bool stops_at_fault = true;  // the first fault ends the reading; otherwise every argument is read
};

enum class ArgumentFault { kUnknownOption, kStrayArgument, kMissingValue, kUnwantedValue, kRefusedValue };

/// One argument the reader or a row could not take.
struct ArgumentComplaint {
  ArgumentFault fault;
  std::string argument;  // the option's name, or the argument as given
  std::string text;      // ready to show: "unknown option --fast", "--positions needs a file", a row's own words
};

/// What reading a command line found.
struct CommandLineReading {
  bool help = false;  // --help or -h came before any fault: the arguments after it were not read
  std::vector<ArgumentComplaint> complaints;
};

/// A switch's taker: sets target to value.
template <typename T>
ArgumentTaker Sets(T& target, T value) {
  return [&target, value](std::string_view) -> std::optional<std::string> {
    target = value;
    return std::nullopt;
  };
}

/// A taker that keeps its value as text, as given.
inline ArgumentTaker KeepsText(std::string& target) {
  return [&target](std::string_view value) -> std::optional<std::string> {
    target = value;
    return std::nullopt;
  };
}

/// Reads arguments (the program's name left out) in order, handing each value to its row and each argument
/// that is not an option to the table's positional taker. An option is an argument of two characters or more
/// that starts with '-', up to a lone "--", after which every argument is positional. A value is the text
/// after '=' or else the next argument, whatever it is; a repeated option is taken again, so the last wins.
CommandLineReading ReadCommandLine(std::span<const std::string_view> arguments, const CommandLineTable& table);

/// Writes the table's options, one per row with its value's name, their help in a column beside them, and
/// --help when the table answers it.
void WriteOptionHelp(const CommandLineTable& table, std::ostream& out);

}  // namespace quintet
