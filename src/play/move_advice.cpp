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
  if (!advice.available) return std::nullopt;
  std::string text =
      "Hint for " + ColourName(advice.colour) + ": " + SquareName(advice.move) + " (" + advice.words.words + ")\n";
  const Defence& defence = advice.defence;
  if (advice.proof) {
    text += ProvenWinText(*advice.proof) + "\n";
  } else if (defence.Lost()) {
    text += "The position is lost: " + ProvenWinText(*defence.threat) + "\n";
  } else if (defence.threat && defence.saving_move) {
    text += ColourName(defence.threat->winner) + " threatens to win by force in " +
            std::to_string(defence.threat->winner_stones) + ": " + ProvenLineText(defence.threat->line) + "; " +
            SquareName(*defence.saving_move) + " leaves no proven win\n";
  } else if (advice.decision.line.size() > 1) {
    // What the search expects to follow, both sides' moves in turn from the hint's own.
    text += "Line it expects:";
    for (const ProtocolSquare& square : advice.decision.line) text.append(" ").append(SquareName(square));
    text += "\n";
  }
  return PlayHint{advice.move, text};
}

}  // namespace quintet
