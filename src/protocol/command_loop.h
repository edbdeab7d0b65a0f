#pragma once

// The command loop: reads the manager's lines and answers them, one command at a time.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_io.h"
#include "search/engine_state.h"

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
  struct Command;
  friend bool IsCommandLine(std::string_view line);
  friend std::vector<std::string_view> CommandNames();

  /// Every command the loop knows: how it is recognised and what handles it.
  static std::span<const Command> Commands();
  /// The command the line is; none for a line that is no command.
  static const Command* FindCommand(std::string_view line);

  void Start(std::string_view line);
  void Restart(std::string_view line);
  void About(std::string_view line);
  void Begin(std::string_view line);
  void Turn(std::string_view line);
  void Takeback(std::string_view line);
  void Info(std::string_view line);
  void EnterBoardMode(std::string_view line);
  void Done(std::string_view line);
  void StoneEntry(std::string_view line);
  void NewGame();
  /// Takes the search's table memory and starts the pool's threads if the search uses them and they are
  /// not there yet.
  void PrepareSearch();
  void EnsureBorderRing();
  void PlaceStone(std::string_view x_text, std::string_view y_text, int32_t colour);
  void ReplyWithMove();

  EngineState& state_;
  LineOutput& output_;
  MoveDecision decide_;
  int board_mode_ = 0;        // 1 between BOARD and DONE: lines that are no command are stone entries
  bool board_ready_ = false;  // a reset has given the board its border ring
};

/// True for a line the loop takes as a command, never as a stone entry.
bool IsCommandLine(std::string_view line);

/// The name of every command the loop knows, END included, in the order the loop matches them.
std::vector<std::string_view> CommandNames();

/// The engine's start-up before its first line: seeds the generator from the clock and logs "started".
void StartEngine(EngineState& state);

/// Runs the engine process on the given streams until END or the end of input; returns the exit code.
int RunEngine(EngineState& state, LineInput& input, LineOutput& output, MoveDecision decide);

}  // namespace quintet
