/*
 * Reviews a game one position per Step. The constructor replays the moves through a Referee to
 * keep the longest legal prefix and counts the positions to decide. Step asks the Advisor about
 * the position before each move, and about the last position when the game goes on, then judges
 * the move. Result, callable at any time, derives each move's score after it and each side's
 * summary from the reviews gathered so far. ReviewGame calls Step until Done and reports progress
 * after each one.
 */
#include "advice/game_review.h"

#include <algorithm>

namespace quintet {
namespace {

// Flips the sign for White so every `score_after` reads from Black's side; a missing score stays
// missing.
std::optional<int32_t> FromBlacksSide(std::optional<int32_t> score, int32_t colour) {
  if (!score) return std::nullopt;
  return colour == BLACK ? *score : -*score;
}

}  // namespace

std::string ReviewResultName(GameResult result) {
  switch (result) {
    case GameResult::kBlackWins: return "black-wins";
    case GameResult::kWhiteWins: return "white-wins";
    case GameResult::kDraw: return "draw";
    case GameResult::kGoesOn: return "unfinished";
  }
  return "unfinished";
}

std::string TurningPointReading() {
  return "Read from the review's proofs: a side's turning point is its last move that turned a position it held "
         "into one lost for good";
}

GameReview::GameReview(std::vector<ProtocolSquare> moves, AdviceSettings settings, size_t opening_moves)
    : advisor_(settings) {
  Referee referee;
  for (const ProtocolSquare& move : moves) {
    // Replay stops at the first move after the game ended or at a move onto an occupied square;
    // all later moves are dropped.
    if (referee.Result() != GameResult::kGoesOn || !referee.IsFree(move)) break;
    referee.Play(move);
  }
  moves_ = referee.Moves();
  result_ = referee.Result();
  // For example, 10 moves with the game still going give 11 steps, and a game won on move 10 gives
  // 10.
  steps_ = moves_.size() + (result_ == GameResult::kGoesOn ? 1 : 0);
  opening_moves_ = std::min(opening_moves, moves_.size());
}

void GameReview::Step() {
  if (Done()) return;
  // Opening moves get their words only: no advice is asked, and the verdict stays at its default.
  if (done_ < opening_moves_) {
    MoveReview opening;
    opening.number = done_ + 1;
    opening.colour = ColourOfMove(done_);
    opening.square = moves_[done_];
    opening.words = DescribeGameMove(moves_, done_);
    reviews_.push_back(opening);
    ++done_;
    return;
  }
  // Advises on the first `done_` moves, which is the position the move at index `done_` was played
  // in.
  const Advice advice = advisor_.Advise(moves_, done_);
  if (done_ < moves_.size()) {
    reviews_.push_back(JudgeMove(moves_, done_, advice, advisor_.Proofs()));
  } else if (advice.available) {
    final_score_ = DecisionScore(advice.decision);
    final_decided_ = true;
    if (!advice.proof) {
      final_no_defence_ = advisor_.Proofs().FindDefence(BoardOfMoves(moves_, done_), advice.colour, advice.move).Lost();
    }
  }
  ++done_;
}

GameReviewResult GameReview::Result() const {
  GameReviewResult review;
  review.moves = reviews_;
  review.opening_moves = opening_moves_;
  std::vector<MoveReview>& moves = review.moves;
  for (size_t i = 0; i < moves.size(); ++i) {
    MoveReview& move = moves[i];
    // Example: if White's move i is followed by Black's move with engine_score 3, score_after is
    // 3. A move that completes five scores 5 for its mover, shown from Black's side.
    if (move.words.completes_five) {
      move.score_after = FromBlacksSide(5, move.colour);
    } else if (i + 1 < moves.size()) {
      move.score_after = FromBlacksSide(moves[i + 1].engine_score, moves[i + 1].colour);
    } else if (i + 1 == moves_.size() && done_ == steps_) {
      move.score_after = FromBlacksSide(final_score_, OtherColour(move.colour));
    }
  }

  ReviewSummary& summary = review.summary;
  summary.depth = advisor_.Settings().depth;
  // A review stopped early reports "unfinished", whatever the referee found.
  summary.result = Done() ? result_ : GameResult::kGoesOn;
  const int32_t winner = summary.result == GameResult::kBlackWins   ? BLACK
                         : summary.result == GameResult::kWhiteWins ? WHITE
                                                                    : EMPTY;
  for (const MoveReview& move : moves) {
    // Opening moves are left out of the verdict counts.
    if (move.number > opening_moves_) ++summary.counts[static_cast<size_t>(move.verdict)];  // the opening: not judged
  }
  for (const int32_t colour : {BLACK, WHITE}) {
    // The winner gets no turning point; on a draw or an unfinished game, `winner` is EMPTY and
    // both sides are read.
    if (colour == winner) continue;
    std::vector<const MoveReview*> turns;
    for (const MoveReview& move : moves) {
      if (move.number > opening_moves_ && move.colour == colour) turns.push_back(&move);
    }
    // The last position is a turn of its side to move too: lost when no defence was found there.
    const bool final_turn = final_decided_ && ColourOfMove(moves_.size()) == colour;
    // A defence found in the final position means the side was not lost at the end, so it gets
    // neither a turning point nor `lost_from`.
    if (final_turn && !final_no_defence_) continue;
    // The side's turns from `lost` on all found no defence.
    size_t lost = turns.size();
    while (lost > 0 && turns[lost - 1]->no_defence_found) --lost;
    TurningPoint& point = colour == BLACK ? summary.black : summary.white;
    const MoveReview* last_held = lost > 0 ? turns[lost - 1] : nullptr;
    // The last held move counts as losing when the opponent's proven win follows it or when a
    // forced block was recorded for it.
    const bool lost_after =
        last_held != nullptr && ((last_held->outcome_after && last_held->outcome_after->winner != colour) ||
                                 last_held->forced_block.has_value());
    // It is the turning point only if the position before it was held; its reason is its mistake
    // verdict, else "loss-proven".
    if (lost_after && last_held->held_before) {
      point.number = last_held->number;
      point.reason = IsMistake(last_held->verdict) ? VerdictName(last_held->verdict) : "loss-proven";
      continue;
    }
    const bool game_lost = winner != EMPTY;  // and not this side's win
    // Without a turning point, `lost_from` is the first lost turn. Otherwise, when every turn held
    // but the final position had no defence, it is that final position's number, moves + 1.
    if (lost < turns.size()) {
      point.lost_from = turns[lost]->number;
    } else if (final_turn) {
      point.lost_from = moves_.size() + 1;
    }
    point.no_decisive_move = game_lost || point.lost_from.has_value();
    // All of the side's turns were lost (lost = 0), and its first was already lost before it
    // moved.
    point.lost_before_first_move = lost == 0 && !turns.empty() && turns.front()->already_lost;
  }
  summary.solver_nodes = advisor_.Proofs().NodesSpent();
  return review;
}

GameReviewResult ReviewGame(const std::vector<ProtocolSquare>& moves, AdviceSettings settings,
                            const std::function<void(size_t, size_t)>& progress, size_t opening_moves) {
  GameReview review(moves, settings, opening_moves);
  while (!review.Done()) {
    review.Step();
    // Progress is reported after each step as (steps done, total steps).
    if (progress) progress(review.StepsDone(), review.Steps());
  }
  return review.Result();
}

}  // namespace quintet
