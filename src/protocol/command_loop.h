#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "board/engine_state.h"
#include "platform/line_io.h"

namespace quintet {

/// Chooses, plays and returns the engine's move for the position on the board.
using MoveDecision = std::function<std::string()>;

/// Reads the manager's commands line by line, keeps the board up to date and writes the replies.
class CommandLoop {
 public:
  CommandLoop(EngineState& state, LineOutput& output, MoveDecision decide);

  /// Handles one input line completely; returns false when the line ends the engine (END).
  bool HandleLine(std::string_view line);

  /// Handles lines until END or the end of the input.
  void Run(LineInput& input);

 private:
  EngineState& state_;
  LineOutput& output_;
  MoveDecision decide_;
  int board_mode_ = 0;        // 1 between BOARD and DONE: lines that are no command are stone entries
  bool board_ready_ = false;  // a reset has given the board its border ring
};

/// The whole engine process on the given state and streams: start-up, the command loop, shutdown.
/// Returns the process exit code.
int RunEngine(EngineState& state, LineInput& input, LineOutput& output);

}  // namespace quintet
