#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace quintet::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kSize = 20;
constexpr int kTurnTimeout = 1000;                        // milliseconds, sent with INFO timeout_turn
constexpr milliseconds kReplyBound(kTurnTimeout + 1000);  // generous: the limit plus one second

struct Square {
  int x;
  int y;
};

/// The reply "x,y" with both coordinates in the play area; nothing for any other text.
std::optional<Square> ParseMove(const std::string& text) {
  const size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0 || comma + 1 == text.size()) return std::nullopt;
  int value[2] = {0, 0};
  size_t part = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == comma) {
      part = 1;
      continue;
    }
    if (text[i] < '0' || text[i] > '9' || value[part] > kSize) return std::nullopt;
    value[part] = value[part] * 10 + (text[i] - '0');
  }
  if (value[0] >= kSize || value[1] >= kSize) return std::nullopt;
  return Square{value[0], value[1]};
}

/// The referee's own board, in protocol coordinates: 'X' the engine, 'O' the scripted opponent.
class Referee {
 public:
  Referee() {
    for (auto& column : cells_) column.fill('.');
  }

  bool Empty(Square s) const { return cells_[s.x][s.y] == '.'; }

  /// Plays the stone; true when it makes five or more in a row.
  bool Play(Square s, char stone) {
    cells_[s.x][s.y] = stone;
    return LongestRun(s) >= 5;
  }

  /// The longest line of equal stones through the square's stone.
  int LongestRun(Square s) const {
    const char stone = cells_[s.x][s.y];
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    int longest = 0;
    for (const auto& step : steps) {
      int run = 1;
      for (const int sign : {1, -1}) {
        int x = s.x + sign * step[0];
        int y = s.y + sign * step[1];
        while (x >= 0 && x < kSize && y >= 0 && y < kSize && cells_[x][y] == stone) {
          ++run;
          x += sign * step[0];
          y += sign * step[1];
        }
      }
      if (run > longest) longest = run;
    }
    return longest;
  }

  /// Every empty square next to a stone, in a fixed order.
  std::vector<Square> EmptyNeighbours() const {
    std::vector<Square> squares;
    for (int x = 0; x < kSize; ++x) {
      for (int y = 0; y < kSize; ++y) {
        if (cells_[x][y] != '.') continue;
        bool near = false;
        for (int dx = -1; dx <= 1; ++dx) {
          for (int dy = -1; dy <= 1; ++dy) {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx >= 0 && nx < kSize && ny >= 0 && ny < kSize && cells_[nx][ny] != '.') near = true;
          }
        }
        if (near) squares.push_back({x, y});
      }
    }
    return squares;
  }

 private:
  std::array<std::array<char, kSize>, kSize> cells_;
};

/// The opponent's move: its own five if it has one, else the square where the engine's longest line
/// would grow to four or more, else any square.
Square OpponentMove(const Referee& referee, const std::vector<Square>& choices, std::mt19937& random) {
  for (const Square square : choices) {
    Referee trial = referee;
    if (trial.Play(square, 'O')) return square;
  }
  Square block = choices[random() % choices.size()];
  int threat = 3;
  for (const Square square : choices) {
    Referee trial = referee;
    trial.Play(square, 'X');
    if (trial.LongestRun(square) > threat) {
      threat = trial.LongestRun(square);
      block = square;
    }
  }
  return block;
}

/// Sends the command, waits for the engine's move and checks it: in time, well formed, on an empty
/// square. Returns true while the game goes on.
bool EngineMoves(ChildProcess& engine, Referee& referee, const std::string& command) {
  const auto sent = std::chrono::steady_clock::now();
  engine.SendLine(command);
  const std::optional<std::string> reply = engine.ReadLine(seconds(20));
  const auto waited = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - sent);
  EXPECT_TRUE(reply.has_value()) << "no reply to " << command;
  if (!reply) return false;
  EXPECT_LE(waited.count(), kReplyBound.count()) << command << " answered " << *reply;
  const std::optional<Square> move = ParseMove(*reply);
  EXPECT_TRUE(move.has_value()) << "reply \"" << *reply << "\" to " << command;
  if (!move) return false;
  EXPECT_TRUE(referee.Empty(*move)) << "reply " << *reply << " to " << command << " is taken";
  if (!referee.Empty(*move)) return false;
  return !referee.Play(*move, 'X');
}

/// One game against an opponent that plays at random next to the stones but takes or stops a five; the engine opens
/// when asked. Counts the engine's replies.
void PlayGame(ChildProcess& engine, uint32_t seed, bool engine_opens, int moves, int& replies) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  Referee referee;
  engine.SendLine("START 20");
  ASSERT_EQ(engine.ReadLine(seconds(5)), std::optional<std::string>("OK"));
  engine.SendLine("INFO timeout_turn " + std::to_string(kTurnTimeout));

  std::string command = "BEGIN";
  if (!engine_opens) {
    const Square first{7 + static_cast<int>(random() % 6), 7 + static_cast<int>(random() % 6)};
    referee.Play(first, 'O');
    command = "TURN " + std::to_string(first.x) + "," + std::to_string(first.y);
  }
  for (int played = engine_opens ? 0 : 1; played < moves; played += 2) {
    ++replies;
    if (!EngineMoves(engine, referee, command)) return;
    const std::vector<Square> choices = referee.EmptyNeighbours();
    if (choices.empty()) return;
    const Square answer = OpponentMove(referee, choices, random);
    if (referee.Play(answer, 'O')) return;
    command = "TURN " + std::to_string(answer.x) + "," + std::to_string(answer.y);
  }
}

TEST(Games, EveryReplyIsAnEmptySquareInTime) {
  ChildProcess engine({QUINTET_ENGINE_PATH});
  ASSERT_TRUE(engine.Started());
  const struct {
    uint32_t seed;
    bool engine_opens;
    int moves;
  } games[] = {{11, true, 24}, {22, false, 25}, {33, true, 24}};
  for (const auto& game : games) {
    int replies = 0;
    PlayGame(engine, game.seed, game.engine_opens, game.moves, replies);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_GE(replies, 5);  // fewer cannot finish a five
  }
  engine.SendLine("END");
  EXPECT_EQ(engine.ReadAll(seconds(5)), "");
  EXPECT_EQ(engine.WaitForExit(seconds(5)), 0);
}

}  // namespace
}  // namespace quintet::testing
