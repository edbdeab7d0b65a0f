#include "protocol/command_loop.h"

#include <array>
#include <utility>

#include "board/board.h"
#include "protocol/text_fields.h"

namespace quintet {

namespace {

constexpr int32_t kSupportedBoardSize = 20;
constexpr int32_t kBeginPause = 100;  // milliseconds after the opening move

// Commands are recognised by their first four characters, case-sensitively.
constexpr std::array<std::string_view, 6> kCommandPrefixes = {"STAR", "BEGI", "TURN", "INFO", "BOAR", "DONE"};

bool IsEndLine(std::string_view line) { return Field(line, ' ', 1) == "END"; }

int32_t TickNow(EngineState& state) { return static_cast<int32_t>(state.clock.TickCount()); }

}  // namespace

CommandLoop::CommandLoop(EngineState& state, LineOutput& output, MoveDecision decide)
    : state_(state), output_(output), decide_(std::move(decide)) {}

bool IsCommandLine(std::string_view line) {
  if (IsEndLine(line)) return true;
  const std::string_view prefix = line.substr(0, 4);
  for (const std::string_view command : kCommandPrefixes) {
    if (prefix == command) return true;
  }
  return false;
}

bool CommandLoop::HandleLine(std::string_view line) {
  if (IsEndLine(line)) return false;
  const std::string_view prefix = line.substr(0, 4);
  if (prefix == "STAR") {
    Start(line);
  } else if (prefix == "BEGI") {
    Begin();
  } else if (prefix == "TURN") {
    Turn(line);
  } else if (prefix == "INFO") {
    Info(line);
  } else if (prefix == "BOAR") {
    EnsureBorderRing();
    board_mode_ = 1;
  } else if (prefix == "DONE") {
    Done();
  } else if (board_mode_ == 1) {
    StoneEntry(line);
  }
  return true;
}

void CommandLoop::Run(LineInput& input) {
  while (const auto line = input.ReadLine()) {
    if (!HandleLine(*line)) return;
  }
}

void CommandLoop::Start(std::string_view line) {
  const std::string_view size = Field(line, ' ', 2);
  if (size.empty() || NumericValue(size) == kSupportedBoardSize) {
    output_.WriteLine("OK");
  } else {
    output_.WriteLine("ERROR unsupported board size");
  }
  ResetBoard(state_.board);
  board_ready_ = true;
}

void CommandLoop::Begin() {
  EnsureBorderRing();
  output_.WriteLine("10,10");
  state_.board.at(11, 11) = BLACK;
  state_.clock.Sleep(kBeginPause);
}

void CommandLoop::Turn(std::string_view line) {
  EnsureBorderRing();
  const std::string_view move = Field(line, ' ', 2);
  PlaceStone(Field(move, ',', 1), Field(move, ',', 2), WHITE);
  state_.settings.TurnStartTick = TickNow(state_);
  state_.random.Seed(state_.clock.TickCount());
  ReplyWithMove();
}

void CommandLoop::Info(std::string_view line) {
  if (Field(line, ' ', 2) == "timeout_turn") state_.settings.TimeoutTurn = NumericValue(Field(line, ' ', 3));
}

void CommandLoop::Done() {
  EnsureBorderRing();
  board_mode_ = 0;
  state_.settings.TurnStartTick = TickNow(state_);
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

void CommandLoop::EnsureBorderRing() {
  // Before the first START the board has no border ring, and the analysis would wander off the play area.
  if (board_ready_) return;
  ResetBoard(state_.board);
  board_ready_ = true;
}

void CommandLoop::PlaceStone(std::string_view x_text, std::string_view y_text, int32_t colour) {
  const int32_t x = NumericValue(x_text);
  const int32_t y = NumericValue(y_text);
  // Checked on the protocol coordinates, so adding 1 cannot overflow.
  if (x < kPlayFirst - 1 || x > kPlayLast - 1 || y < kPlayFirst - 1 || y > kPlayLast - 1) return;
  state_.board.at(x + 1, y + 1) = colour;
}

void CommandLoop::ReplyWithMove() { output_.WriteLine(decide_()); }

int RunEngine(EngineState& state, LineInput& input, LineOutput& output, MoveDecision decide) {
  state.random.Seed(state.clock.TickCount());
  state.log("started");
  CommandLoop loop(state, output, std::move(decide));
  loop.Run(input);
  state.log("bye");
  return 0;
}

}  // namespace quintet
