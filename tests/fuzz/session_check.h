#pragma once

// Plays arbitrary bytes to the engine as a manager's standard input and checks what a tournament
// relies on after every line: the right replies, and a board that is never written outside its play
// area. Shared by the libFuzzer target and the corpus replay test.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "decision/think.h"
#include "platform/clock.h"
#include "platform/line_io.h"
#include "platform/random_source.h"
#include "platform/worker_launcher.h"
#include "protocol/command_loop.h"
#include "protocol/move_reply.h"
#include "protocol/text_fields.h"
#include "search/engine_state.h"
#include "search/search_driver.h"

// The checks below are not the engine: in the fuzzer their branches are left out of the coverage that guides
// it, which would only lead it astray, and they cost no counting at each of the board's cells.
#if defined(__clang__)
#define QUINTET_FUZZ_CHECK __attribute__((no_sanitize("coverage")))
#else
#define QUINTET_FUZZ_CHECK
#endif

namespace quintet::fuzz {

inline constexpr std::string_view kAboutReply =
    "name=\"Quintet\", version=\"" QUINTET_VERSION "\", author=\"Quintet developers\", country=\"-\"";
inline constexpr std::string_view kFreestyleOnlyMessage =
    "MESSAGE Quintet plays freestyle only (five or more in a row wins) and goes on by freestyle rules";

// A small search table: each session is a fresh engine, and 64 buckets are still enough for entries to be
// stored, found and replaced.
inline constexpr size_t kFuzzTableBytes = size_t{4} << 10;

/// A clock that moves on with every reading and never waits, so no input can make a session slow.
class RacingClock final : public Clock {
 public:
  // Starts just before the 32-bit count wraps, so the wrap is crossed in every longer session.
  static constexpr uint32_t kStart = 0xFFFFFF00u;
  static constexpr uint32_t kStep = 4;  // milliseconds per reading

  uint32_t TickCount() override { return now_.fetch_add(kStep) + kStep; }
  void Sleep(int32_t milliseconds) override { now_.fetch_add(static_cast<uint32_t>(milliseconds)); }

 private:
  std::atomic<uint32_t> now_{kStart};
};

// Every turn may take at most this long. The engine keeps 300 ms of a turn back, and a turn reads the clock
// three times before its search does (its start, the random seed, the search's start): with three
// readings' worth left, a search passes its first reading, at its first node, and stops at the next, 64
// nodes on; with two it would stop at its first node. The protocol is what this fuzzer explores, at
// hundreds of inputs a second; whole searches would make it a few dozen.
inline constexpr int32_t kMaxTimeoutTurn = 300 + 3 * static_cast<int32_t>(RacingClock::kStep);

/// Keeps every reply in order.
class ReplyRecorder final : public LineOutput {
 public:
  void WriteLine(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

/// The board as it must be outside the play area, with the play area EMPTY: before the first reset (false)
/// every cell is EMPTY; afterwards (true) the ring is BORDER and the cells beyond it EMPTY.
QUINTET_FUZZ_CHECK inline const Board& BoardFrame(bool reset) {
  static const std::array<Board, 2> frames = [] {
    std::array<Board, 2> made{};
    for (int32_t x = 0; x <= kBorderLine; ++x) {
      for (int32_t y = 0; y <= kBorderLine; ++y) {
        if (!InPlayArea(x, y)) made[1].cells[static_cast<size_t>(x * kGridSize + y)] = BORDER;
      }
    }
    return made;
  }();
  return frames[reset ? 1 : 0];
}

/// The first cell that breaks the board's invariants, described; empty when there is none. Outside the
/// play area every cell is as in BoardFrame; the play area holds only EMPTY, BLACK and WHITE.
QUINTET_FUZZ_CHECK inline std::string BoardFault(const Board& board, bool reset) {
  // One comparison per cell against the frame: this runs after every line that changes the board.
  const Board& frame = BoardFrame(reset);
  for (size_t i = 0; i < board.cells.size(); ++i) {
    const int32_t cell = board.cells[i];
    if (cell == frame.cells[i]) continue;
    const int32_t x = static_cast<int32_t>(i) / kGridSize;
    const int32_t y = static_cast<int32_t>(i) % kGridSize;
    if (InPlayArea(x, y) && (cell == BLACK || cell == WHITE)) continue;
    return "cell (" + std::to_string(x) + "," + std::to_string(y) + ") holds " + std::to_string(cell);
  }
  return "";
}

/// What is wrong with a TAKEBACK's reply and its effect, or empty: "OK" empties at most one stone's
/// square of the play area, and a line beginning with "ERROR" changes nothing.
QUINTET_FUZZ_CHECK inline std::string TakebackFault(const std::string& reply, const Board& before, const Board& after) {
  const bool refused = reply.rfind("ERROR", 0) == 0;
  if (reply != "OK" && !refused) return "TAKEBACK answered \"" + reply + "\"";
  int32_t changed = 0;
  for (int32_t x = 0; x < kGridSize; ++x) {
    for (int32_t y = 0; y < kGridSize; ++y) {
      if (before.at(x, y) == after.at(x, y)) continue;
      ++changed;
      if (refused || !InPlayArea(x, y) || !IsStone(before.at(x, y)) || after.at(x, y) != EMPTY) {
        return "TAKEBACK answered \"" + reply + "\" and changed cell (" + std::to_string(x) + "," + std::to_string(y) +
               ")";
      }
    }
  }
  if (changed > 1) return "TAKEBACK emptied " + std::to_string(changed) + " squares";
  return "";
}

/// Runs the bytes through a fresh engine, the real move decision and search behind the command loop,
/// workers inline; returns the first broken rule with its line number, or empty when the session is sound.
inline std::string CheckSession(std::string_view bytes) {
  RacingClock clock;
  SeededRandom random;
  InlineLauncher workers;
  EngineState state(clock, random, workers, kFuzzTableBytes);
  ReplyRecorder output;
  const MoveSearch search = [&state](int32_t x, int32_t y) { return SearchBestMove(state, x, y); };
  CommandLoop loop(state, output, [&state, &search] { return Think(state, search); });

  std::istringstream stream{std::string(bytes)};
  StreamLineInput input(stream);
  bool reset = false;  // a game command has given the board its ring
  int32_t line_number = 0;
  while (const auto line = input.ReadLine()) {
    ++line_number;
    const std::string where = "line " + std::to_string(line_number) + ": ";
    const size_t replies_before = output.lines.size();
    const Board before = state.board;
    const bool reset_before = reset;
    const bool go_on = loop.HandleLine(*line);
    if (state.settings.TimeoutTurn > kMaxTimeoutTurn) state.settings.TimeoutTurn = kMaxTimeoutTurn;

    const std::string_view prefix = std::string_view(*line).substr(0, 4);
    const std::string_view first_field = Field(*line, ' ', 1);
    const bool answers_start = go_on && (prefix == "STAR" || first_field == "RESTART");
    const bool answers_move = go_on && (prefix == "BEGI" || prefix == "TURN" || prefix == "DONE");
    const bool answers_about = go_on && first_field == "ABOUT";
    const bool answers_takeback = go_on && first_field == "TAKEBACK";
    // Any rule but freestyle's 0 is answered with one message, and the game goes on by freestyle rules.
    const bool answers_rule =
        prefix == "INFO" && Field(*line, ' ', 2) == "rule" && ReadNumber(Field(*line, ' ', 3)) != 0;
    if (go_on && (answers_start || answers_move || prefix == "BOAR")) reset = true;

    const size_t replies = output.lines.size() - replies_before;
    const size_t expected = answers_start || answers_move || answers_about || answers_takeback || answers_rule ? 1 : 0;
    if (replies != expected) {
      return where + std::to_string(replies) + " replies, expected " + std::to_string(expected);
    }
    if (replies == 1) {
      const std::string& reply = output.lines.back();
      const std::optional<ProtocolSquare> move = ParseMoveReply(reply);
      if (answers_start) {
        const bool refused = prefix == "STAR" && reply == "ERROR unsupported board size, only 20x20";
        if (reply != "OK" && !refused) return where + "START or RESTART answered \"" + reply + "\"";
      } else if (answers_about) {
        if (reply != kAboutReply) return where + "ABOUT answered \"" + reply + "\"";
      } else if (answers_rule) {
        if (reply != kFreestyleOnlyMessage) return where + "INFO rule answered \"" + reply + "\"";
      } else if (answers_takeback) {
        const std::string fault = TakebackFault(reply, before, state.board);
        if (!fault.empty()) return where + fault;
      } else if (!move) {
        return where + "move reply \"" + reply + "\"";
      } else if (prefix == "BEGI" && reply != "10,10") {
        return where + "BEGIN answered \"" + reply + "\"";
      } else if (state.board.at(move->x + 1, move->y + 1) != BLACK) {
        return where + "the reply " + reply + " was not played";
      }
    }
    // A board that the line left as it was, under the same rules, is as sound as it was after the line before.
    if (line_number == 1 || reset != reset_before || state.board.cells != before.cells) {
      const std::string fault = BoardFault(state.board, reset);
      if (!fault.empty()) return where + fault;
    }
    if (!go_on) break;
  }
  return "";
}

}  // namespace quintet::fuzz
