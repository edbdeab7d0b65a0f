#include "play/brain.h"

#include <algorithm>
#include <utility>

#include "game/shown_text.h"
#include "platform/stop_signals.h"

namespace quintet {
namespace {

using Milliseconds = ChildProcess::Milliseconds;

constexpr int32_t kStartWaitMs = 10000;   // a brain may load for a while (wine, big tables)
constexpr int32_t kAnswerOkWaitMs = 500;  // TAKEBACK and RESTART are answered at once or not at all
constexpr int32_t kTickMs = 100;
// What is read after the deadline at most: the largest pipe an unprivileged program can ask Linux for.
constexpr size_t kLateBytes = size_t{1} << 20;

/// A line of the brain's as a fault message quotes it: its start, nothing that could drive a terminal.
std::string Quoted(const std::string& line) { return ShownText(line, kQuotedCharacters); }

/// Lines a brain may send at any time besides its replies.
bool IsChatter(const std::string& line) { return line.rfind("MESSAGE", 0) == 0 || line.rfind("DEBUG", 0) == 0; }

/// "x,y" in plain digits, whatever their values: a move, if not necessarily one on the board.
bool LooksLikeMove(const std::string& line) {
  const size_t comma = line.find(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 == line.size()) return false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (i != comma && (line[i] < '0' || line[i] > '9')) return false;
  }
  return true;
}

}  // namespace

std::string CommandName(const std::vector<std::string>& command) {
  std::string name;
  for (const std::string& word : command) {
    if (!name.empty()) name += ' ';
    name += word.substr(word.find_last_of('/') + 1);
  }
  return name;
}

Brain::Brain(std::vector<std::string> command, BrainLimits limits, Clock& clock)
    : command_(std::move(command)), limits_(limits), clock_(clock) {}

bool Brain::Start(std::string& fault) {
  Stop();
  known_moves_ = 0;
  if (StopSignal() != 0) {
    fault = "not started: the program is stopping";
    return false;
  }
  process_ = std::make_unique<ChildProcess>(command_);
  if (!process_->Started()) {
    fault = "could not be started";
    process_.reset();
    return false;
  }
  process_->SendLine("START 20");
  const auto started = clock_.TickCount();
  for (;;) {
    const int32_t waited = static_cast<int32_t>(clock_.TickCount() - started);
    // Checked before the read, which takes what is waiting even with no time left: a brain that writes
    // without pause cannot hold the start up.
    const std::optional<std::string> line =
        waited > kStartWaitMs ? std::nullopt : process_->ReadLine(Milliseconds(kStartWaitMs - waited));
    if (!line) {
      if (StopSignal() != 0) {
        fault = "not started: the program is stopping";
      } else if (process_->LineTooLong()) {
        fault = "answered START 20 with a line longer than " + std::to_string(ChildProcess::kLineLimit) + " bytes";
      } else {
        fault = process_->OutputEnded() ? "ended before it answered START" : "did not answer START";
      }
      Stop();
      return false;
    }
    if (IsChatter(*line)) continue;
    if (*line != "OK") {
      fault = "answered START 20 with \"" + Quoted(*line) + "\"";
      Stop();
      return false;
    }
    break;
  }
  process_->SendLine("INFO timeout_turn " + std::to_string(limits_.turn_ms));
  process_->SendLine("INFO timeout_match " + std::to_string(limits_.match_ms));
  process_->SendLine("INFO rule 0");  // freestyle: five or more wins
  return true;
}

BrainAnswer Brain::Move(const std::vector<ProtocolSquare>& moves, bool plays_black, int64_t time_left_ms,
                        const ThinkingTick& tick) {
  BrainAnswer answer;
  if (!process_ && !Start(answer.fault)) return answer;
  // A brain that knows more or fewer moves than all but the last is started again and told them all.
  if (known_moves_ != 0 && known_moves_ + 1 != moves.size() && !Start(answer.fault)) return answer;
  const bool knows_all_but_last = !moves.empty() && known_moves_ + 1 == moves.size();
  if (limits_.match_ms > 0) process_->SendLine("INFO time_left " + std::to_string(std::max<int64_t>(time_left_ms, 0)));

  std::string request;
  if (knows_all_but_last) {
    request = "TURN " + SquareText(moves.back()) + "\r\n";
  } else if (moves.empty()) {
    request = "BEGIN\r\n";
  } else {
    request = "BOARD\r\n";
    for (size_t i = 0; i < moves.size(); ++i) {
      const bool own = (i % 2 == 0) == plays_black;
      request += SquareText(moves[i]) + (own ? ",1" : ",2") + "\r\n";
    }
    request += "DONE\r\n";
  }

  int64_t limit_ms = limits_.turn_ms;
  if (limits_.match_ms > 0) limit_ms = std::min(limit_ms, std::max<int64_t>(time_left_ms, 0));
  const int64_t deadline_ms = limit_ms + limits_.tolerance_ms;
  const uint32_t asked = clock_.TickCount();
  process_->Send(request);
  const auto lost_on_time = [&] {
    answer.fault = "gave no move within " + std::to_string(limit_ms) + " ms";
    Stop();
    return answer;
  };
  size_t late_bytes = 0;
  for (;;) {
    const auto elapsed = static_cast<int32_t>(clock_.TickCount() - asked);
    answer.milliseconds = elapsed;
    // Past the deadline, what the brain has written already is still read: after a stall of this program
    // (a suspended job, a loaded machine), a reply that came in time is in the pipe. Nothing more is
    // waited for, and a brain that keeps writing other lines is stopped once a pipe's worth is read.
    const bool late = elapsed > deadline_ms;
    if (late && late_bytes > kLateBytes) return lost_on_time();
    if (!late && tick) tick(elapsed);
    const int64_t wait = late ? 0 : std::min<int64_t>(kTickMs, deadline_ms - elapsed + 1);
    const std::optional<std::string> line = process_->ReadLine(Milliseconds(wait));
    if (late && line) late_bytes += line->size() + 1;
    if (!line && StopSignal() != 0) {
      answer.stopped = true;
      return answer;
    }
    if (!line && process_->LineTooLong()) {
      answer.fault = "sent a line longer than " + std::to_string(ChildProcess::kLineLimit) + " bytes";
      Stop();
      return answer;
    }
    if (!line) {
      if (!process_->OutputEnded()) {
        if (late) return lost_on_time();
        continue;
      }
      const int code = process_->WaitForExit(Milliseconds(200));
      answer.fault = code >= 0 ? "ended without a move (exit code " + std::to_string(code) + ")"
                               : "closed its output without a move";
      Stop();
      return answer;
    }
    if (IsChatter(*line)) continue;
    answer.milliseconds = static_cast<int32_t>(clock_.TickCount() - asked);
    answer.square = ParseMoveReply(*line);
    if (!answer.square) {
      answer.fault = LooksLikeMove(*line) ? "played off the board: " + Quoted(*line)
                                          : "sent an unreadable reply: \"" + Quoted(*line) + "\"";
      Stop();
      return answer;
    }
    known_moves_ = moves.size() + 1;
    return answer;
  }
}

bool Brain::TakeBackTo(const std::vector<ProtocolSquare>& moves, size_t count, std::string& fault) {
  if (!process_) return true;  // it is started with the whole position when its turn comes
  while (known_moves_ > count) {
    const size_t last = known_moves_ - 1;
    if (last >= moves.size() || !process_->SendLine("TAKEBACK " + SquareText(moves[last])) ||
        !AnsweredOk(kAnswerOkWaitMs)) {
      return Restart(fault);
    }
    known_moves_ = last;
  }
  return true;
}

bool Brain::NewGame(std::string& fault) {
  if (!process_) return Restart(fault);
  if (process_->SendLine("RESTART") && AnsweredOk(kAnswerOkWaitMs)) {
    known_moves_ = 0;
    return true;
  }
  return Restart(fault);
}

void Brain::Stop() {
  known_moves_ = 0;
  if (!process_) return;
  process_->SendLine("END", Milliseconds(200));
  process_->CloseInput();
  process_->WaitForExit(Milliseconds(500));
  process_.reset();
}

bool Brain::Restart(std::string& fault) { return Start(fault); }

bool Brain::AnsweredOk(int32_t wait_ms) {
  const uint32_t asked = clock_.TickCount();
  for (;;) {
    const auto waited = static_cast<int32_t>(clock_.TickCount() - asked);
    if (waited >= wait_ms) return false;
    const std::optional<std::string> line = process_->ReadLine(Milliseconds(wait_ms - waited));
    if (!line) return false;
    if (!IsChatter(*line)) return *line == "OK";
  }
}

}  // namespace quintet
