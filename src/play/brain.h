#pragma once

// A brain driven over its pipes from quintet-play: commands sent, replies read within their time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/clock.h"
#include "protocol/move_reply.h"

namespace quintet {

/// Time limits as the brain is told them, and how late a reply may come before it counts as lost.
struct BrainLimits {
  int32_t turn_ms = 5000;       // INFO timeout_turn
  int64_t match_ms = 0;         // INFO timeout_match; 0 for none
  int32_t tolerance_ms = 1000;  // grace beyond the limit for the pipes and the process
};

/// A brain's answer to a move request: its square, or why it has none (the game is then lost).
struct BrainAnswer {
  std::optional<ProtocolSquare> square;
  std::string fault;
  int32_t milliseconds = 0;
  bool stopped = false;  // a stop signal came before the move: no move, and no fault of the brain's
};

/// Called about ten times a second while a brain thinks, with the milliseconds since the request.
using ThinkingTick = std::function<void(int32_t elapsed_ms)>;

/// The command line without the folders of its paths, as in "pbrain-quintet" or "wine brain.exe".
std::string CommandName(const std::vector<std::string>& command);

/// A Gomocup brain run as a child process and spoken to over its pipes. It keeps count of how many of
/// the game's moves it has been told, so that it is sent TURN, BEGIN or the whole position as needed.
class Brain {
 public:
  Brain(std::vector<std::string> command, BrainLimits limits, Clock& clock);

  /// Starts the process and opens a game: START 20 answered OK, then the time limits. False with the
  /// reason in fault when that fails.
  bool Start(std::string& fault);

  /// Asks for the brain's move in the game so far (moves from black's first): BEGIN, TURN or
  /// BOARD ... DONE; colour is BLACK or WHITE, the brain's side. time_left_ms is sent when a match time
  /// is set. Every fault (no reply in time, an ended process, an unreadable or over-long line) is
  /// reported; a stop signal ends the wait without one.
  BrainAnswer Move(const std::vector<ProtocolSquare>& moves, bool plays_black, int64_t time_left_ms,
                   const ThinkingTick& tick);

  /// Makes the brain forget the last moves down to the given count: TAKEBACK answered OK, else a fresh
  /// process. False with the reason in fault when even that fails.
  bool TakeBackTo(const std::vector<ProtocolSquare>& moves, size_t count, std::string& fault);

  /// A new game: RESTART answered OK, else a fresh process.
  bool NewGame(std::string& fault);

  /// Sends END and gives the process a moment to leave before it is killed.
  void Stop();

  /// The command line without the folders of its paths (CommandName).
  std::string Name() const { return CommandName(command_); }

 private:
  bool Restart(std::string& fault);
  bool AnsweredOk(int32_t wait_ms);

  std::vector<std::string> command_;
  BrainLimits limits_;
  Clock& clock_;
  std::unique_ptr<ChildProcess> process_;
  size_t known_moves_ = 0;  // the game's first moves that the brain has been told or has played
};

}  // namespace quintet
