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
  void Start(std::string_view line);
  void Begin();
  void Turn(std::string_view line);
  void Info(std::string_view line);
  void Done();
  void StoneEntry(std::string_view line);
  void EnsureBorderRing();
  void PlaceStone(std::string_view x_text, std::string_view y_text, int32_t colour);
  void ReplyWithMove();

  EngineState& state_;
  LineOutput& output_;
  MoveDecision decide_;
  int board_mode_ = 0;        // 1 between BOARD and DONE: lines that are no command are stone entries
  bool board_ready_ = false;  // a reset has given the board its border ring
};

/// True for a line the loop takes as a command (END, or one of the six command prefixes), never as a
/// stone entry.
bool IsCommandLine(std::string_view line);

/// Runs the engine process on the given streams until END or the end of input; returns the exit code.
int RunEngine(EngineState& state, LineInput& input, LineOutput& output, MoveDecision decide);

}  // namespace quintet
