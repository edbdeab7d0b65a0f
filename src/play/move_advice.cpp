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
  return PlayHint{advice.move, "Hint for " + ColourName(advice.colour) + ": " + SquareName(advice.move) + " (" +
                                   advice.words.words + ")\n"};
}

}  // namespace quintet
