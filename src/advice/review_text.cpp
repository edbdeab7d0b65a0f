/*
 * Writes a game review as terminal text: one line per move with its words, the engine's move and
 * the verdict, then the result, each side's turning point and the count of every verdict.
 */
#include "advice/review_text.h"

namespace quintet {

std::string TurningPointText(const TurningPoint& point) {
  // A numbered turning point wins over the other fields; without one, "none" unless no decisive
  // move was found.
  if (point.number) return "move " + std::to_string(*point.number) + " (" + point.reason + ")";
  if (!point.no_decisive_move) return "none";
  std::string text = "no decisive move found";
  if (point.lost_from) text += "; lost by move " + std::to_string(*point.lost_from) + " at the latest";
  // Joined with a comma, so it reads as a clause of the "lost by move" text before it.
  if (point.lost_before_first_move) text += ", its first, before a mistake of its own";
  return text;
}

std::string ReviewText(const GameReviewResult& review) {
  std::string text;
  for (const MoveReview& move : review.moves) {
    // Opening moves get their words only: no engine move and no verdict.
    if (move.number <= review.opening_moves) {
      text +=
          std::to_string(move.number) + ". " + MoveLine(move.words) + " | opening, placed before play: not judged\n";
      continue;
    }
    text += std::to_string(move.number) + ". " + MoveLine(move.words) + " | engine ";
    // "-" stands for the engine's move when no engine answer is available.
    text += move.engine.available ? SquareName(move.engine.move) + ": " + move.engine.words.words : "-";
    text += " | " + VerdictName(move.verdict);
    if (!move.note.empty()) text += ": " + move.note;
    text += "\n";
  }
  const ReviewSummary& summary = review.summary;
  text += "Result: " + ReviewResultName(summary.result) + " (depth " + std::to_string(summary.depth) + ")\n";
  text += "Black's turning point: " + TurningPointText(summary.black) + "\n";
  text += "White's turning point: " + TurningPointText(summary.white) + "\n";
  text += TurningPointReading() + ".\n";
  text += "Verdicts:";
  // Verdicts are read by their position from 0, so summary.counts must follow the enum's order;
  // the first is preceded by a space and the rest by commas.
  for (size_t i = 0; i < kVerdictCount; ++i) {
    text += std::string(i == 0 ? " " : ", ") + VerdictName(static_cast<Verdict>(i)) + " " +
            std::to_string(summary.counts[i]);
  }
  text += "\n";
  return text;
}

}  // namespace quintet
