#pragma once

// Helpers the search tests share: positions, roots and scripted scores.

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "search/candidates.h"
#include "search/search_driver.h"
#include "support/test_support.h"
#include "threats/threat_recorder.h"
#include "threats/threat_scan.h"

namespace quintet::testing {

/// A TimeoutTurn that no test search reaches.
inline constexpr int32_t kNeverTimeUp = 1 << 30;

using Squares = std::vector<std::pair<int32_t, int32_t>>;

inline Squares SquaresOf(const CandidateList& list) {
  Squares squares;
  for (const CandidateSquare& square : list) squares.emplace_back(square.x, square.y);
  return squares;
}

/// A position the driver could be asked to search: 2 to 16 stones, BLACK's and WHITE's in turn, in a
/// stretch of the board that often lies against an edge or in a corner, and neither colour with a four.
inline Board RandomQuietBoard(std::mt19937& random) {
  Counters counters;
  ThreatList ignored;
  for (;;) {
    Board board;
    ResetBoard(board);
    const int32_t width = std::uniform_int_distribution<int32_t>(4, 8)(random);
    const int32_t x0 = std::uniform_int_distribution<int32_t>(kPlayFirst, kPlayLast - width + 1)(random);
    const int32_t y0 = std::uniform_int_distribution<int32_t>(kPlayFirst, kPlayLast - width + 1)(random);
    std::uniform_int_distribution<int32_t> offset(0, width - 1);
    const int32_t stones = std::uniform_int_distribution<int32_t>(2, 16)(random);
    for (int32_t i = 0; i < stones; ++i) {
      int32_t& cell = board.at(x0 + offset(random), y0 + offset(random));
      if (cell == EMPTY) cell = i % 2 == 0 ? WHITE : BLACK;
    }
    if (ThreatScan(BLACK, board, ignored, 0, 1, counters) < 9 &&
        ThreatScan(WHITE, board, ignored, 0, 1, counters) < 9) {
      return board;
    }
  }
}

struct Decision {
  std::string reply;
  CandidateList best_list;
  int64_t nodes;
};

/// One whole decision by the driver on the board at the depth limit, with the search that mode names and a
/// turn time that never runs out.
inline Decision Decide(EngineState& state, const Board& board, std::pair<int32_t, int32_t> recommended, SearchMode mode,
                       int32_t depth_limit) {
  state.board = board;
  state.search_settings.search_mode = mode;
  state.settings.TimeoutTurn = kNeverTimeUp;
  state.counters.MinMaxCount = 0;
  Decision decision;
  decision.reply = SearchBestMove(state, recommended.first, recommended.second, &decision.best_list, depth_limit);
  decision.nodes = state.counters.MinMaxCount.load();
  return decision;
}

/// As above in a test engine (the pool's helpers and the node-exact workers run inline), the draws scripted.
inline Decision Decide(TestEngine& engine, const Board& board, std::pair<int32_t, int32_t> recommended, SearchMode mode,
                       int32_t depth_limit, const std::vector<int32_t>& draws) {
  for (int32_t draw : draws) engine.random.Push(draw);
  return Decide(engine.state, board, recommended, mode, depth_limit);
}

}  // namespace quintet::testing
