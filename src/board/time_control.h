#pragma once

// The engine's clock: the turn's time, the game's time left and the margin.

#include <cstdint>
#include <optional>

namespace quintet {

/// Milliseconds kept back from each turn's limit, for the reply to reach the manager in time.
inline constexpr int32_t kTurnMarginMilliseconds = 300;

/// The engine's clock: the turn's time and the game's time left. The command loop tells it what the manager
/// sends and when a turn begins and ends; the searches only ask it. Levels 1 to 7 go by the turn's time alone;
/// the deep searches also share out the game's time left (search/deep_time).
class TimeControl {
 public:
  int32_t TimeoutTurn = 0;    // milliseconds a turn may take, from INFO timeout_turn
  int32_t TurnStartTick = 0;  // tick count when the current decision began

  /// INFO timeout_match: the milliseconds a game allows the engine; 0 (or less) for no limit.
  void SetMatchTimeout(int32_t milliseconds) { timeout_match_ = milliseconds; }
  /// INFO time_left: the milliseconds the engine has left in the game, as the manager counts them.
  void SetTimeLeft(int32_t milliseconds) { time_left_ = milliseconds; }
  /// A new game: no time used yet, and no time left known until the manager sends it again.
  void NewGame();
  /// The turn begins at the tick.
  void BeginTurn(uint32_t tick) { TurnStartTick = static_cast<int32_t>(tick); }
  /// The turn has ended at the tick: its time counts as used, and comes off the time left last sent.
  void EndTurn(uint32_t tick);

  /// Milliseconds from TurnStartTick to the tick now; the tick count wraps, and so does the difference.
  int32_t Elapsed(uint32_t now) const { return static_cast<int32_t>(now - static_cast<uint32_t>(TurnStartTick)); }
  /// True once the turn's time is spent: the milliseconds since TurnStartTick exceed TimeoutTurn less the margin.
  bool TurnSpent(uint32_t now) const {
    // In 64 bits, so that a TimeoutTurn near the bottom of the range cannot wrap into "never spent".
    return static_cast<int64_t>(Elapsed(now)) > static_cast<int64_t>(TimeoutTurn) - kTurnMarginMilliseconds;
  }

  /// The milliseconds the engine has left in the game: the time left last sent less the turns since, else
  /// timeout_match less the turns of this game; nothing when the game has no limit or none was sent.
  std::optional<int64_t> GameTimeLeft() const;

 private:
  std::optional<int32_t> timeout_match_;  // as sent
  std::optional<int64_t> time_left_;      // as last sent, less the turns that ended since
  int64_t used_ = 0;                      // milliseconds of this game's turns
};

}  // namespace quintet
