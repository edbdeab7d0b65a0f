/*
 * Turns the advice library's output into quintet-play's text. LastMoveLine describes the latest
 * move. HintForSideToMove asks Hint for the side to move and builds the hint text: the proof if
 * there is one, otherwise the expected line when it goes beyond the hint's own move, then the
 * search depth.
 */
#include "play/move_advice.h"

#include "advice/advisor.h"
#include "advice/move_words.h"

namespace quintet {

std::string LastMoveLine(const std::vector<ProtocolSquare>& moves) {
  if (moves.empty()) return "";
  return MoveLine(DescribeGameMove(moves, moves.size() - 1)) + "\n";
}

std::optional<PlayHint> HintForSideToMove(const std::vector<ProtocolSquare>& moves, int32_t depth) {
  AdviceSettings settings;
  settings.depth = depth;
  const Advice advice = Hint(moves, settings);
  // Nothing is offered when the advisor has no advice to give.
  if (!advice.available) return std::nullopt;
  std::string text =
      "Hint for " + ColourName(advice.colour) + ": " + SquareName(advice.move) + " (" + advice.words.words + ")\n";
  if (!advice.proof_words.empty()) {
    text += advice.proof_words + "\n";
  } else if (advice.decision.line.size() > 1) {
    // What the search expects to follow, both sides' moves in turn from the hint's own.
    text += "Line it expects:";
    for (const ProtocolSquare& square : advice.decision.line) text.append(" ").append(SquareName(square));
    text += "\n";
  }
  if (advice.decision.searched) text += "Searched " + std::to_string(advice.decision.depth) + " moves deep\n";
  return PlayHint{advice.move, text};
}

}  // namespace quintet
