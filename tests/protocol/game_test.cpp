#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "engine_command.h"
#include "game/referee.h"
#include "platform/child_process.h"
#include "protocol/move_reply.h"

namespace quintet::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kTurnTimeout = 1000;                        // milliseconds, sent with INFO timeout_turn
constexpr milliseconds kReplyBound(kTurnTimeout + 1000);  // generous: the limit plus one second

/// The opponent's move: its own five if it has one, else the square where the engine's longest line
/// would grow to four or more, else any square.
ProtocolSquare OpponentMove(const Referee& referee, const std::vector<ProtocolSquare>& choices, std::mt19937& random) {
  const int32_t opponent = referee.ToMove();
  const int32_t engine = opponent == BLACK ? WHITE : BLACK;
  for (const ProtocolSquare square : choices) {
    if (referee.RunIfPlayed(square, opponent) >= 5) return square;
  }
  ProtocolSquare block = choices[random() % choices.size()];
  int32_t threat = 3;
  for (const ProtocolSquare square : choices) {
    if (referee.RunIfPlayed(square, engine) > threat) {
      threat = referee.RunIfPlayed(square, engine);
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
  const std::optional<ProtocolSquare> move = ParseMoveReply(*reply);
  EXPECT_TRUE(move.has_value()) << "reply \"" << *reply << "\" to " << command;
  if (!move) return false;
  EXPECT_TRUE(referee.IsFree(*move)) << "reply " << *reply << " to " << command << " is taken";
  if (!referee.IsFree(*move)) return false;
  return referee.Play(*move) == GameResult::kGoesOn;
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
    const ProtocolSquare first{7 + static_cast<int32_t>(random() % 6), 7 + static_cast<int32_t>(random() % 6)};
    referee.Play(first);
    command = "TURN " + std::to_string(first.x) + "," + std::to_string(first.y);
  }
  for (int played = engine_opens ? 0 : 1; played < moves; played += 2) {
    ++replies;
    if (!EngineMoves(engine, referee, command)) return;
    const std::vector<ProtocolSquare> choices = referee.FreeNeighbours();
    if (choices.empty()) return;
    const ProtocolSquare answer = OpponentMove(referee, choices, random);
    if (referee.Play(answer) != GameResult::kGoesOn) return;
    command = "TURN " + std::to_string(answer.x) + "," + std::to_string(answer.y);
  }
}

TEST(Games, EveryReplyIsAnEmptySquareInTime) {
  ChildProcess engine(EngineCommand());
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
