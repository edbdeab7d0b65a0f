#include "advice/review_text.h"

namespace quintet {
namespace {

std::string TurningPointText(const TurningPoint& point) {
  if (point.lost_from) {
    return "none; already lost at move " + std::to_string(*point.lost_from) + ", before a mistake of its own";
  }
  if (!point.number) return "none";
  return "move " + std::to_string(*point.number) + " (" + point.reason + ")";
}

}  // namespace

std::string ReviewText(const GameReviewResult& review) {
  std::string text;
  for (const MoveReview& move : review.moves) {
    if (move.number <= review.opening_moves) {
      text +=
          std::to_string(move.number) + ". " + MoveLine(move.words) + " | opening, placed before play: not judged\n";
      continue;
    }
    text += std::to_string(move.number) + ". " + MoveLine(move.words) + " | engine ";
    text += move.engine.available ? SquareName(move.engine.move) + ": " + move.engine.words.words : "-";
    text += " | " + VerdictName(move.verdict);
    if (!move.note.empty()) text += ": " + move.note;
    text += "\n";
  }
  const ReviewSummary& summary = review.summary;
  text += "Result: " + ReviewResultName(summary.result) + " (depth " + std::to_string(summary.depth) + ")\n";
  text += "Black's turning point: " + TurningPointText(summary.black) + "\n";
  text += "White's turning point: " + TurningPointText(summary.white) + "\n";
  text += "Verdicts:";
  for (size_t i = 0; i < kVerdictCount; ++i) {
    text += std::string(i == 0 ? " " : ", ") + VerdictName(static_cast<Verdict>(i)) + " " +
            std::to_string(summary.counts[i]);
  }
  text += "\n";
  return text;
}

}  // namespace quintet
