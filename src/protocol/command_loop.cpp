#include "protocol/command_loop.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "board/board.h"
#include "protocol/engine_options.h"
#include "protocol/text_fields.h"
#include "strong/strong_think.h"

namespace quintet {

namespace {

constexpr int32_t kBeginPause = 100;  // milliseconds after the opening move

constexpr std::string_view kAboutReply =
    "name=\"Quintet\", version=\"" QUINTET_VERSION "\", author=\"Quintet developers\", country=\"-\"";

// The answer to INFO rule with any rule but freestyle (0): the engine does not know exact five or renju, so it
// says so where every manager shows it, rather than take an overline or a forbidden move for a win unseen.
constexpr std::string_view kFreestyleOnlyMessage =
    "MESSAGE Quintet plays freestyle only (five or more in a row wins) and goes on by freestyle rules";

/// True when protocol square (x, y) lies on the board; checked before adding 1, which cannot overflow then.
bool OnBoard(int32_t x, int32_t y) {
  return x >= kPlayFirst - 1 && x <= kPlayLast - 1 && y >= kPlayFirst - 1 && y <= kPlayLast - 1;
}

// How a command's name is found in a line: the six game commands of the first protocol by the line's
// first four characters, case-sensitively; END and the later commands only as its whole first
// blank-separated field.
enum class NameMatch { kFirstFour, kFirstField };

}  // namespace

struct CommandLoop::Command {
  std::string_view name;
  NameMatch match;
  void (CommandLoop::*handle)(std::string_view line);  // none for END, which ends the engine
};

std::span<const CommandLoop::Command> CommandLoop::Commands() {
  using enum NameMatch;
  static constexpr Command kCommands[] = {
      {"STAR", kFirstFour, &CommandLoop::Start},
      {"BEGI", kFirstFour, &CommandLoop::Begin},
      {"TURN", kFirstFour, &CommandLoop::Turn},
      {"INFO", kFirstFour, &CommandLoop::Info},
      {"BOAR", kFirstFour, &CommandLoop::EnterBoardMode},
      {"DONE", kFirstFour, &CommandLoop::Done},
      {"END", kFirstField, nullptr},
      {"ABOUT", kFirstField, &CommandLoop::About},
      {"RESTART", kFirstField, &CommandLoop::Restart},
      {"TAKEBACK", kFirstField, &CommandLoop::Takeback},
  };
  return kCommands;
}

const CommandLoop::Command* CommandLoop::FindCommand(std::string_view line) {
  const std::string_view first_four = line.substr(0, 4);
  const std::string_view first_field = Field(line, ' ', 1);
  for (const Command& command : Commands()) {
    if ((command.match == NameMatch::kFirstFour ? first_four : first_field) == command.name) return &command;
  }
  return nullptr;
}

bool IsCommandLine(std::string_view line) { return CommandLoop::FindCommand(line) != nullptr; }

std::vector<std::string_view> CommandNames() {
  std::vector<std::string_view> names;
  for (const CommandLoop::Command& command : CommandLoop::Commands()) names.push_back(command.name);
  return names;
}

CommandLoop::CommandLoop(EngineState& state, LineOutput& output, MoveDecision decide)
    : state_(state), output_(output), decide_(std::move(decide)) {}

bool CommandLoop::HandleLine(std::string_view line) {
  const Command* command = FindCommand(line);
  if (command == nullptr) {
    if (board_mode_ == 1) StoneEntry(line);
    return true;
  }
  if (command->handle == nullptr) return false;
  (this->*command->handle)(line);
  return true;
}

void CommandLoop::Run(LineInput& input) {
  while (const auto line = input.ReadLine()) {
    if (!HandleLine(*line)) return;
  }
}

void CommandLoop::Start(std::string_view line) {
  PrepareSearch();
  const std::string_view size = Field(line, ' ', 2);
  if (size.empty() || NumericValue(size) == kBoardSide) {
    output_.WriteLine("OK");
  } else {
    // Managers that can change their board take the size from this text.
    output_.WriteLine("ERROR unsupported board size, only 20x20");
  }
  NewGame();
  state_.settings.NewGame();
}

void CommandLoop::Restart(std::string_view) {
  PrepareSearch();
  output_.WriteLine("OK");
  NewGame();
  state_.settings.NewGame();
}

void CommandLoop::About(std::string_view) { output_.WriteLine(kAboutReply); }

void CommandLoop::Begin(std::string_view) {
  EnsureBorderRing();
  output_.WriteLine("10,10");
  state_.board.at(11, 11) = BLACK;
  state_.log("Opening: 11,11");
  state_.last_decision = DecisionRecord{};
  state_.last_decision.rule = DecisionRule::kOpening;
  state_.last_decision.move = {10, 10};
  state_.clock.Sleep(kBeginPause);
}

void CommandLoop::Turn(std::string_view line) {
  EnsureBorderRing();
  const std::string_view move = Field(line, ' ', 2);
  PlaceStone(Field(move, ',', 1), Field(move, ',', 2), WHITE);
  state_.settings.BeginTurn(state_.clock.TickCount());
  state_.random.Seed(state_.clock.TickCount());
  ReplyWithMove();
}

void CommandLoop::Takeback(std::string_view line) {
  // Unlike TURN, a square the manager did not send plainly is refused: the manager then sends the
  // whole position again instead of playing on with a board that differs from its own.
  const std::string_view square = Field(line, ' ', 2);
  const std::optional<int32_t> x = ReadNumber(Field(square, ',', 1));
  const std::optional<int32_t> y = ReadNumber(Field(square, ',', 2));
  if (!x || !y) {
    output_.WriteLine("ERROR TAKEBACK needs a square x,y");
    return;
  }
  if (!OnBoard(*x, *y)) {
    output_.WriteLine("ERROR TAKEBACK square outside the board");
    return;
  }
  int32_t& cell = state_.board.at(*x + 1, *y + 1);
  if (IsStone(cell)) cell = EMPTY;
  ForgetStrongWin(state_);
  output_.WriteLine("OK");
}

void CommandLoop::Info(std::string_view line) {
  const std::string_view key = Field(line, ' ', 2);
  if (key == "timeout_turn") {
    state_.settings.TimeoutTurn = NumericValue(Field(line, ' ', 3));
  } else if (key == "timeout_match") {
    // Read by the deep levels alone: levels 1 to 7 go by the turn's time.
    state_.settings.SetMatchTimeout(NumericValue(Field(line, ' ', 3)));
  } else if (key == "time_left") {
    state_.settings.SetTimeLeft(NumericValue(Field(line, ' ', 3)));
  } else if (key == "rule") {
    if (ReadNumber(Field(line, ' ', 3)) != 0) output_.WriteLine(kFreestyleOnlyMessage);
  } else if (key == "max_depth") {
    // Read strictly, unlike the turn time: a value that is no level leaves the level as it was.
    if (const std::optional<int32_t> level = ReadLevel(Field(line, ' ', 3))) {
      state_.search_settings.max_depth = *level;
      state_.search_settings.strong = false;
    }
  } else if (key == "strong") {
    // 1 chooses Strong, 0 returns to the level chosen before; any other value changes nothing.
    const std::string_view value = Field(line, ' ', 3);
    if (value == "1" || value == "0") state_.search_settings.strong = value == "1";
    // Strong's table is taken now, while no clock runs, if a game has begun; otherwise at START.
    if (state_.search_settings.strong && board_ready_) StrongStateOf(state_);
  } else if (key == "max_memory") {
    // Bytes, 0 for no limit. Only Strong sizes itself by it; the levels' table stays as it is.
    if (const std::optional<uint64_t> bytes = ReadMemoryLimit(Field(line, ' ', 3))) {
      const auto limit = static_cast<size_t>(std::min<uint64_t>(*bytes, SIZE_MAX));
      if (limit != state_.memory_limit_bytes && state_.strong) {
        // Managers send the limit after START, when Strong's table is already taken: it is taken again at the
        // new size, before the game's first move.
        state_.strong.reset();
        state_.memory_limit_bytes = limit;
        StrongStateOf(state_);
      }
      state_.memory_limit_bytes = limit;
    }
  }
}

void CommandLoop::EnterBoardMode(std::string_view) {
  EnsureBorderRing();
  ForgetStrongWin(state_);  // the position is given anew
  board_mode_ = 1;
}

void CommandLoop::Done(std::string_view) {
  EnsureBorderRing();
  board_mode_ = 0;
  state_.settings.BeginTurn(state_.clock.TickCount());
  ReplyWithMove();
}

void CommandLoop::StoneEntry(std::string_view line) {
  const int32_t who = NumericValue(Field(line, ',', 3));
  if (who == 1) {
    PlaceStone(Field(line, ',', 1), Field(line, ',', 2), BLACK);
  } else if (who == 2) {
    PlaceStone(Field(line, ',', 1), Field(line, ',', 2), WHITE);
  }
}

void CommandLoop::NewGame() {
  ResetBoard(state_.board);
  ForgetStrongWin(state_);
  board_ready_ = true;
}

void CommandLoop::PrepareSearch() {
  // Taken before the reply, while no clock runs: the first search would otherwise pay for them out of its turn
  // (tens of milliseconds to fill the table's pages, far more under a sanitizer).
  // Strong keeps its own table, sized by the manager's memory limit, so the levels' table is taken only when a
  // level plays; a switch to a level later takes it at its first search.
  if (state_.search_settings.search_mode == SearchMode::kPruned) {
    if (!state_.search_settings.strong) state_.table.Allocate();
    state_.pool.Prepare();
  }
  if (state_.search_settings.strong) StrongStateOf(state_);
}

void CommandLoop::EnsureBorderRing() {
  // Before the first START the board has no border ring, and the analysis would wander off the play area.
  if (!board_ready_) NewGame();
}

void CommandLoop::PlaceStone(std::string_view x_text, std::string_view y_text, int32_t colour) {
  const int32_t x = NumericValue(x_text);
  const int32_t y = NumericValue(y_text);
  if (!OnBoard(x, y)) return;
  state_.board.at(x + 1, y + 1) = colour;
}

void CommandLoop::ReplyWithMove() {
  output_.WriteLine(decide_());
  state_.settings.EndTurn(state_.clock.TickCount());
}

void StartEngine(EngineState& state) {
  state.random.Seed(state.clock.TickCount());
  state.log("started");
}

int RunEngine(EngineState& state, LineInput& input, LineOutput& output, MoveDecision decide) {
  StartEngine(state);
  CommandLoop loop(state, output, std::move(decide));
  loop.Run(input);
  state.log("bye");
  return 0;
}

}  // namespace quintet
