#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advice/advisor.h"
#include "advice/move_words.h"
#include "board/protocol_square.h"
#include "game/referee.h"

namespace quintet {

/// What the review says of a move; where several apply, the first in this order names it.
enum class Verdict {
  kFiveMissed,           // the mover could complete five and did not
  kFourNotBlocked,       // the opponent had a four; the move neither completed five nor took its square
  kOpenThreeNotBlocked,  // the opponent had an open three; the move neither blocked it nor made a four or five
  kDoubleThreatAllowed,  // after it the opponent can make two threats with one stone, and a move prevented it
  kEngineAgrees,         // the engine's move, or among its best list when the search decided
  kEngineDiffers,        // anything else
};
inline constexpr size_t kVerdictCount = 6;

/// The verdict's name: "five-missed", "four-not-blocked", "open-three-not-blocked", "double-threat-allowed",
/// "engine-agrees" or "engine-differs".
std::string VerdictName(Verdict verdict);

/// True for the first four verdicts: a threat missed or let through.
constexpr bool IsMistake(Verdict verdict) { return verdict <= Verdict::kDoubleThreatAllowed; }

/// One move of the game, reviewed.
struct MoveReview {
  size_t number = 0;  // from 1
  int32_t colour = BLACK;
  ProtocolSquare square;
  MoveDescription words;  // what the move did
  Advice engine;          // the engine's choice in the position before the move
  Verdict verdict = Verdict::kEngineDiffers;
  std::string note;                     // why, in a player's words
  std::optional<int32_t> engine_score;  // the engine's best, from the mover's side
  std::optional<int32_t> move_score;    // the move's own score in the same search, when it was a root
  bool move_score_exact = true;         // false when the search proved only an upper bound
  std::optional<int32_t> score_after;   // the search's score after the move, from Black's side
};

/// One side's turning point: its first move with a mistake's verdict, else its first move after which the
/// search scores it -5.
struct TurningPoint {
  std::optional<size_t> number;
  std::string reason;  // the verdict's name, or "lost-by-search"
};

struct ReviewSummary {
  int32_t depth = 0;
  GameResult result = GameResult::kGoesOn;
  TurningPoint black;
  TurningPoint white;
  std::array<int32_t, kVerdictCount> counts{};  // by Verdict
};

struct GameReviewResult {
  std::vector<MoveReview> moves;
  ReviewSummary summary;
};

/// Moves written as square names or protocol coordinates, separated by blanks: "h8 i9 10,10". Nothing, and
/// the reason, when a word is no square or the moves are no game.
std::optional<std::vector<ProtocolSquare>> ParseMoveList(std::string_view text, std::string& error);

/// The review of one game, a position at a time, so a face can show its progress and stop between moves.
/// The moves must be a game (PlayedGame); the review keeps the longest prefix that is one.
class GameReview {
 public:
  explicit GameReview(std::vector<ProtocolSquare> moves, AdviceSettings settings = {});

  /// Positions to decide: one before every move, and the last one when the game goes on after it.
  size_t Steps() const { return steps_; }
  size_t StepsDone() const { return done_; }
  bool Done() const { return done_ == steps_; }

  /// Decides the next position and judges the move played in it.
  void Step();

  /// The moves judged so far, with the summary of those; complete once Done.
  GameReviewResult Result() const;

 private:
  std::vector<ProtocolSquare> moves_;
  Advisor advisor_;
  size_t steps_ = 0;
  size_t done_ = 0;
  GameResult result_ = GameResult::kGoesOn;
  std::vector<MoveReview> reviews_;
  std::optional<int32_t> final_score_;  // the last position's score from its mover's side
};

/// Judges move `index` of the game from the engine's advice in the position before it.
MoveReview JudgeMove(const std::vector<ProtocolSquare>& moves, size_t index, const Advice& engine);

/// Reviews the whole game; `progress`, when given, hears (positions done, positions) after each one.
GameReviewResult ReviewGame(const std::vector<ProtocolSquare>& moves, AdviceSettings settings = {},
                            const std::function<void(size_t, size_t)>& progress = nullptr);

/// The review as JSON: {"moves": [{"number", "colour", "square", "words", "engine", "engine_words",
/// "engine_rule", "verdict", "note", "engine_score", "move_score", "move_score_exact", "score"}], "summary":
/// {"depth", "result", "black": {"turning_point", "reason"}, "white": {...}, "counts": {verdict: n}}}.
std::string ReviewJson(const GameReviewResult& review);

/// The review as text: one line per move, then the turning points and the counts.
std::string ReviewText(const GameReviewResult& review);

}  // namespace quintet
