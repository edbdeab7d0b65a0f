#pragma once

// The review of a game: the engine's advice in every position, each move judged, and the summary.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "advice/advisor.h"
#include "advice/review_verdicts.h"
#include "board/protocol_square.h"
#include "game/referee.h"

namespace quintet {

/// One side's turning point, read from the review's proofs: its last move that turned a position it held (it
/// had a proven win, or a move it could have played left the opponent none) into one lost for good (after it
/// the opponent's win is proven, and at each of the side's later turns no defence was found). Earlier mistakes
/// keep their verdicts. The side that won has none. A search's score is an evaluation and never makes one.
struct TurningPoint {
  std::optional<size_t> number;
  std::string reason;  // the verdict's name, or "loss-proven"
  // No such move, and the side lost: "no decisive move found". `lost_from` is then the first of its turns
  // from which it was lost for good, when there is one.
  bool no_decisive_move = false;
  std::optional<size_t> lost_from;
  // That turn was the side's first, and the rules prove it lost: an opening lost before a mistake of its own.
  bool lost_before_first_move = false;
};

/// The rule above in a player's words, as the summary says it.
std::string TurningPointReading();

struct ReviewSummary {
  int32_t depth = 0;
  GameResult result = GameResult::kGoesOn;
  TurningPoint black;
  TurningPoint white;
  std::array<int32_t, kVerdictCount> counts{};  // by Verdict
  int64_t solver_nodes = 0;                     // the solver's nodes over the whole review
};

struct GameReviewResult {
  std::vector<MoveReview> moves;
  ReviewSummary summary;
  size_t opening_moves = 0;  // the first moves, placed before play: shown with their words, never judged
};

/// The summary's result: "black-wins", "white-wins", "draw" or "unfinished".
std::string ReviewResultName(GameResult result);

/// The review of one game, a position at a time, so a face can show its progress and stop between moves.
/// The moves must be a game (PlayedGame); the review keeps the longest prefix that is one. The first
/// `opening_moves` of them were placed before play (a match manager's opening): no player chose them, so
/// they get their words and no advice, verdict or count.
class GameReview {
 public:
  explicit GameReview(std::vector<ProtocolSquare> moves, AdviceSettings settings = {}, size_t opening_moves = 0);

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
  size_t opening_moves_ = 0;
  size_t steps_ = 0;
  size_t done_ = 0;
  GameResult result_ = GameResult::kGoesOn;
  std::vector<MoveReview> reviews_;
  std::optional<int32_t> final_score_;  // the last position's score from its mover's side
  // The last position, when the game goes on after the last move, is a turn of its side to move as those of
  // the moves judged are: whether no defence was found there against the opponent's proven win.
  bool final_decided_ = false;
  bool final_no_defence_ = false;
};

/// Reviews the whole game, its first `opening_moves` unjudged; `progress`, when given, hears (positions done,
/// positions) after each one.
GameReviewResult ReviewGame(const std::vector<ProtocolSquare>& moves, AdviceSettings settings = {},
                            const std::function<void(size_t, size_t)>& progress = nullptr, size_t opening_moves = 0);

}  // namespace quintet
