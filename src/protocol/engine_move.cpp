#include "protocol/engine_move.h"

#include "board/board.h"
#include "search/search_driver.h"
#include "strong/strong_think.h"

namespace quintet {
namespace {

bool HasStone(const Board& board) {
  for (int32_t x = kPlayFirst; x <= kPlayLast; ++x) {
    for (int32_t y = kPlayFirst; y <= kPlayLast; ++y) {
      if (IsStone(board.at(x, y))) return true;
    }
  }
  return false;
}

}  // namespace

std::string ThinkAsChosen(EngineState& state, const MoveSearch& search, DecisionRecord& record) {
  if (!state.search_settings.strong) return Think(state, search, &record);
  if (HasStone(state.board)) return ThinkStrong(state, record);
  // On an empty board there is nothing to read, and the engine's answer is the centre whoever plays: the move
  // decision's recommendation, played as it is, without the levels' search and its table.
  const MoveSearch play_recommendation = [&state, &record](int32_t x, int32_t y) {
    record.move = {x - 1, y - 1};
    state.board.at(x, y) = BLACK;
    return MoveText(x, y);
  };
  return Think(state, play_recommendation, &record);
}

MoveDecision EngineMoveDecision(EngineState& state) {
  return [&state, search = MoveSearch([&state](int32_t x, int32_t y) { return SearchBestMove(state, x, y); })] {
    return ThinkAsChosen(state, search, state.last_decision);
  };
}

}  // namespace quintet
