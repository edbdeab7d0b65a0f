/*
 * Tests ReadCommandLine and WriteOptionHelp against one small option table. The fixture builds
 * that table fresh for each read, and every taker in it appends what it was handed to the shared
 * log_. Each case then compares three things: the log, which shows which values reached which
 * taker and in what order; the complaints, printed one per line; and the help flag. The later
 * tests switch off the positional taker, the help answer and stopping at a fault, one by one.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/plain_number.h"

namespace quintet {
namespace {

/// A program's table whose takers write what they took to a log: "plain;", "depth=3;", "save=x;", "file=x;".
class CommandLineReader : public testing::Test {
 protected:
  // All takers capture this fixture, so every call's table writes into the same log_, and the
  // log's order is the order in which ReadCommandLine hands values out.
  CommandLineTable Table() {
    // Makes a taker that never refuses: it logs its label, plus "=value" only when the value is
    // not empty. So "--plain" logs "plain;" and "--save=x" logs "save=x;".
    const auto logs = [this](std::string what) {
      return [this, what](std::string_view value) -> std::optional<std::string> {
        log_ += what;
        if (!value.empty()) log_.append("=").append(value);
        log_ += ";";
        return std::nullopt;
      };
    };
    CommandLineTable table;
    // The fields are the name, the value word shown in help, the noun used in a "needs a ..."
    // complaint, the help text and the taker. An empty value word marks an option that takes no
    // value, which is why "--plain=yes" is unwanted.
    table.options = {
        {"--plain", "", "", "no colours", logs("plain")},
        {"--depth", "N", "a number", "plies ahead",
         [this](std::string_view value) -> std::optional<std::string> {
           // Anything PlainNumber rejects is refused, including the empty value of "--depth=", and
           // nothing is logged then. The returned text becomes the complaint's text.
           if (!PlainNumber(value)) return "--depth takes digits, not \"" + std::string(value) + "\"";
           log_ += "depth=" + std::string(value) + ";";
           return std::nullopt;
         }},
        {"--save", "FILE", "a file", "where the record goes", logs("save")},
    };
    // Non-option arguments, and every argument after "--", reach this taker and log as "file=...".
    table.positional = logs("file");
    return table;
  }

  /// The complaints as "fault argument: text" lines.
  static std::string Complaints(const CommandLineReading& reading) {
    // These names are indexed by the fault's integer value, so their order must follow the order
    // of the fault kinds.
    static constexpr const char* kFaults[] = {"unknown", "stray", "missing", "unwanted", "refused"};
    std::string lines;
    for (const ArgumentComplaint& c : reading.complaints) {
      lines += std::string(kFaults[static_cast<int>(c.fault)]) + " " + c.argument + ": " + c.text + "\n";
    }
    return lines;
  }

  // Record of every value taken, cleared before each read.
  std::string log_;
};

TEST_F(CommandLineReader, TakesValuesBothWaysAndStopsAtTheFirstFaultOrAtHelp) {
  struct ReadCase {
    std::vector<std::string_view> arguments;
    std::string log;
    std::string complaints;
    bool help = false;
  };
  // With the table's defaults, reading ends at the first complaint, so "--depth x --plain" never
  // logs plain. "--help" or "-h" also ends reading and sets help, unless a fault came before it.
  // After "--", even "--help" is positional.
  const ReadCase cases[] = {
      {{}, "", ""},
      {{"--plain", "--depth", "3", "--save=game.psq"}, "plain;depth=3;save=game.psq;", ""},
      {{"--depth=3", "--save", "a b.psq"}, "depth=3;save=a b.psq;", ""},
      // A value is the next argument whatever it looks like, and everything after the first '='.
      {{"--save", "--plain", "--save=a=b"}, "save=--plain;save=a=b;", ""},
      {{"--depth", "3", "--depth", "5"}, "depth=3;depth=5;", ""},
      {{"game.psq", "--plain", "-"}, "file=game.psq;plain;file=-;", ""},
      {{"--", "--plain", "--"}, "file=--plain;file=--;", ""},
      {{"--depth"}, "", "missing --depth: --depth needs a number\n"},
      {{"--plain", "--save"}, "plain;", "missing --save: --save needs a file\n"},
      {{"--depth=", "--plain"}, "", "refused --depth: --depth takes digits, not \"\"\n"},
      {{"--depth", "x", "--plain"}, "", "refused --depth: --depth takes digits, not \"x\"\n"},
      {{"--fast", "--plain"}, "", "unknown --fast: unknown option --fast\n"},
      {{"--fast=1"}, "", "unknown --fast: unknown option --fast\n"},
      {{"-p"}, "", "unknown -p: unknown option -p\n"},
      {{"--plain=yes"}, "", "unwanted --plain: --plain takes no value\n"},
      {{"--help=all"}, "", "unwanted --help: --help takes no value\n"},
      {{"--plain", "--help", "--fast"}, "plain;", "", true},
      {{"-h"}, "", "", true},
      {{"--fast", "--help"}, "", "unknown --fast: unknown option --fast\n"},
      {{"--", "--help"}, "file=--help;", ""},
  };
  for (const ReadCase& c : cases) {
    log_.clear();
    // A new table for each case, writing into the log_ just cleared.
    const CommandLineReading reading = ReadCommandLine(c.arguments, Table());
    // The argument list is printed with each failure to tell the cases apart.
    const std::string shown = testing::PrintToString(c.arguments);
    EXPECT_EQ(log_, c.log) << shown;
    EXPECT_EQ(Complaints(reading), c.complaints) << shown;
    EXPECT_EQ(reading.help, c.help) << shown;
  }
}

TEST_F(CommandLineReader, APositionalTakerRefusesAndAProgramWithoutOneFindsStrays) {
  CommandLineTable one_file = Table();
  one_file.positional = [this](std::string_view argument) -> std::optional<std::string> {
    // Accepts only the first positional argument; an empty log_ is what marks the first one.
    // Because reading stops at the refusal, the log keeps "a.psq".
    if (!log_.empty()) return "one record at a time";
    log_ = argument;
    return std::nullopt;
  };
  const std::vector<std::string_view> two = {"a.psq", "b.psq"};
  EXPECT_EQ(Complaints(ReadCommandLine(two, one_file)), "refused b.psq: one record at a time\n");
  EXPECT_EQ(log_, "a.psq");

  CommandLineTable none = Table();
  // Without a positional taker, a non-option argument is a stray. "3" after --plain is not a
  // value, since --plain takes none.
  none.positional = nullptr;
  const std::vector<std::string_view> stray = {"--plain", "3"};
  EXPECT_EQ(Complaints(ReadCommandLine(stray, none)), "stray 3: unexpected argument 3\n");
}

TEST_F(CommandLineReader, AProgramThatNeverExitsReadsEveryArgumentAndHasNoHelp) {
  CommandLineTable table = Table();
  table.positional = nullptr;
  table.answers_help = false;
  table.stops_at_fault = false;
  // Trace: "-d" is unknown and "3" becomes a stray, not its value. "--help" is unknown since help
  // is off. "--depth x" is refused, "--depth=5" is logged, "--plain=1" is unwanted, and "--save"
  // at the end is missing its value. So only depth=5 reaches the log.
  const std::vector<std::string_view> arguments = {"-d", "3",         "--help",    "--depth",
                                                   "x",  "--depth=5", "--plain=1", "--save"};
  const CommandLineReading reading = ReadCommandLine(arguments, table);
  EXPECT_EQ(log_, "depth=5;");
  EXPECT_FALSE(reading.help);
  EXPECT_EQ(Complaints(reading),
            "unknown -d: unknown option -d\n"
            "stray 3: unexpected argument 3\n"
            "unknown --help: unknown option --help\n"
            "refused --depth: --depth takes digits, not \"x\"\n"
            "unwanted --plain: --plain takes no value\n"
            "missing --save: --save needs a file\n");
}

TEST_F(CommandLineReader, HelpListsEveryOptionWithItsValueAndContinuedLinesUnderTheFirst) {
  CommandLineTable table = Table();
  // A newline in help text starts a continued line, indented to the help column.
  table.options[1].help = "plies ahead,\nan odd number";
  std::ostringstream help;
  WriteOptionHelp(table, help);
  // Each name and its value word are padded to one column, and --help is listed after the table's
  // own options with its own text.
  EXPECT_EQ(help.str(),
            "  --plain       no colours\n"
            "  --depth N     plies ahead,\n"
            "                an odd number\n"
            "  --save FILE   where the record goes\n"
            "  --help        this text\n");
}

}  // namespace
}  // namespace quintet
