/*
 * Gives tests the doubles they build an engine from, plus helpers for boards and move lists. The
 * two clocks differ in how time passes: FakeClock records sleeps without advancing, while
 * SteppingClock advances by the sleep asked for. ScriptedRandom and LogRecorder record what the
 * engine asked for and what it logged, so tests can check both afterwards. DrawOnto, DrawBoard,
 * SquaresNamed and GameNamed turn text into boards and squares, failing the calling test on bad
 * input.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "game/move_list.h"

namespace quintet::testing {

void FakeClock::Sleep(int32_t milliseconds) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    sleeps_.push_back(milliseconds);
  }
  std::this_thread::yield();  // let real worker threads move on while the caller polls
}

std::vector<int32_t> FakeClock::Sleeps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sleeps_;
}

void SteppingClock::Sleep(int32_t milliseconds) {
  // A negative sleep is clamped to 0, so the clock never goes back.
  now_.fetch_add(static_cast<uint32_t>(std::max(milliseconds, 0)));
  std::this_thread::yield();  // as FakeClock: the threads polled get on meanwhile
}

ThreadLauncher::ThreadStart SystemThreadsUpTo(int32_t limit) {
  // Shared by every copy of the returned function, so all copies count against the same limit.
  auto started = std::make_shared<std::atomic<int32_t>>(0);
  return [started, limit](std::function<void()> body) {
    // fetch_add returns the count before this start, so starts 0 to limit - 1 succeed and every
    // later one throws; refused starts still raise the count.
    if (started->fetch_add(1) >= limit) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return ThreadLauncher::StartSystemThread(std::move(body));
  };
}

int32_t ScriptedRandom::Uniform(int32_t max) {
  draw_maxima.push_back(max);
  // The maximum is recorded even when the script has run out and 0 is returned.
  if (values_.empty()) return 0;
  const int32_t value = values_.front();
  values_.pop_front();
  return value;
}

void LogRecorder::AttachTo(Log& log) {
  // The sink captures this, so the recorder must outlive every message the log sends it.
  log.Attach([this](std::string_view message) {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.emplace_back(message);
  });
}

std::vector<std::string> LogRecorder::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

bool LogRecorder::Contains(std::string_view message) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::find(messages_.begin(), messages_.end(), message) != messages_.end();
}

void DrawOnto(Board& board, std::initializer_list<std::string_view> rows, int32_t left, int32_t top) {
  int32_t y = top;
  for (std::string_view row : rows) {
    int32_t x = left;
    for (char c : row) {
      switch (c) {
        case 'X': board.at(x, y) = BLACK; break;
        case 'O': board.at(x, y) = WHITE; break;
        case '.': board.at(x, y) = EMPTY; break;
        case '#': board.at(x, y) = BORDER; break;
        // Any other character leaves the cell as it was, but x still moves on one column.
        default: break;
      }
      ++x;
    }
    ++y;
  }
}

Board DrawBoard(std::initializer_list<std::string_view> rows, int32_t left, int32_t top) {
  Board board;
  ResetBoard(board);
  DrawOnto(board, rows, left, top);
  return board;
}

std::vector<ProtocolSquare> SquaresNamed(std::string_view names) {
  std::vector<ProtocolSquare> squares;
  while (!names.empty()) {
    const size_t blank = names.find(' ');
    const std::string_view name = names.substr(0, blank);
    // Without another blank the rest is consumed; repeated blanks yield empty names, skipped just
    // below.
    names.remove_prefix(blank == std::string_view::npos ? names.size() : blank + 1);
    if (name.empty()) continue;
    const std::optional<ProtocolSquare> square = ParseTypedSquare(name);
    // A non-fatal expectation, so the names after a bad one are still parsed.
    EXPECT_TRUE(square.has_value()) << "no square: " << name;
    if (square) squares.push_back(*square);
  }
  return squares;
}

std::vector<ProtocolSquare> GameNamed(std::string_view names) {
  std::string error;
  const std::optional<std::vector<ProtocolSquare>> game = ParseMoveList(names, error);
  EXPECT_TRUE(game.has_value()) << error;
  // After recording the failure, an empty game is returned so the caller can carry on.
  return game.value_or(std::vector<ProtocolSquare>{});
}

}  // namespace quintet::testing
