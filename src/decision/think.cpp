#include "decision/think.h"

#include <algorithm>
#include <cstdlib>

#include "decision/threat_square_picker.h"
#include "threats/threat_scan.h"

namespace quintet {
namespace {

constexpr int32_t kCentre = 11;

/// Logs every diagnostic counter with its label, then starts them all again from 0.
void LogAndResetCounters(GameState& state) {
  Counters& counters = state.counters;
  state.log("minmax count: " + std::to_string(counters.MinMaxCount.load()));
  state.log("mostinarow count: " + std::to_string(counters.MostInARowCount.load()));
  state.log("DbgGen3Count count: " + std::to_string(counters.DbgGen3Count.load()));
  state.log("DbgGen3_2Count count: " + std::to_string(counters.DbgGen3_2Count.load()));
  counters.MinMaxCount.store(0);
  counters.MostInARowCount.store(0);
  counters.DbgGen3Count.store(0);
  counters.DbgGen3_2Count.store(0);
}

/// True when the move comes from the engine's own list: the opponent's list is used only when its best
/// run is stronger and is an open three or more, or a lone open stone, while the engine has no four.
bool TakeOwnList(int32_t black_severity, int32_t white_severity) {
  if (black_severity > white_severity) return true;
  if (white_severity < 8 && white_severity != 4) return true;
  if (black_severity > 8) return true;
  return white_severity <= black_severity;
}

/// The empty square of the play area nearest the centre (ring by ring, then smallest x, then smallest
/// y); the centre itself when no square is empty.
void NearestEmptyToCentre(const Board& board, int32_t& x, int32_t& y) {
  x = kCentre;
  y = kCentre;
  int32_t nearest = kGridSize;
  for (int32_t cx = kPlayFirst; cx <= kPlayLast; ++cx) {
    for (int32_t cy = kPlayFirst; cy <= kPlayLast; ++cy) {
      if (board.at(cx, cy) != EMPTY) continue;
      const int32_t distance = std::max(std::abs(cx - kCentre), std::abs(cy - kCentre));
      if (distance < nearest) {
        nearest = distance;
        x = cx;
        y = cy;
      }
    }
  }
}

}  // namespace

void CountOwnNeighbours(const Board& board, ThreatSquare& square) {
  int32_t count = 0;
  for (int32_t dx = -1; dx <= 1; ++dx) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const int32_t nx = square.x + dx;
      const int32_t ny = square.y + dy;
      // A square listed off a board without its border ring can sit on the grid's edge.
      if (nx < 0 || nx >= kGridSize || ny < 0 || ny >= kGridSize) continue;
      if (board.at(nx, ny) == BLACK) ++count;
    }
  }
  square.neighbours = count;
}

bool MarkRepeatedSquares(const Board& board, ThreatList& list) {
  bool found = false;
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = 0; j < list.size(); ++j) {
      if (i != j && list[i].x == list[j].x && list[i].y == list[j].y) {
        found = true;
        list[j].repeated = 1;
      }
    }
    CountOwnNeighbours(board, list[i]);
  }
  return found;
}

bool MarkContestedSquare(ThreatList& black, ThreatList& white, int32_t chosen_colour) {
  for (ThreatSquare& own : black) {
    for (ThreatSquare& other : white) {
      if (own.x == other.x && own.y == other.y) {
        (chosen_colour == BLACK ? own : other).contested = 1;
        return true;
      }
    }
  }
  return false;
}

std::string Think(GameState& state, const MoveSearch& search, DecisionRecord* record) {
  LogAndResetCounters(state);
  DecisionRecord unused;
  DecisionRecord& decision = record != nullptr ? *record : unused;
  decision = DecisionRecord{};
  // The board before the move, for the outcomes that the record carries beside the search's evaluations.
  const Board before = state.board;

  ThreatList black;
  ThreatList white;
  const int32_t black_severity = ThreatScan(BLACK, state.board, black, 0, 0, state.counters);
  const int32_t white_severity = ThreatScan(WHITE, state.board, white, 0, 0, state.counters);
  state.log("White Sev: " + std::to_string(white_severity));
  state.log("Black Sev: " + std::to_string(black_severity));
  const bool quiet = black_severity < 9 && white_severity < 9;
  decision.own_severity = black_severity;
  decision.opponent_severity = white_severity;

  const bool own_list = TakeOwnList(black_severity, white_severity);
  ThreatList& chosen = own_list ? black : white;
  int32_t x = 0;
  int32_t y = 0;
  int32_t mode = PICK_PLAIN;
  if (chosen.empty()) {
    // Only a colour without a scoring run lists nothing, so the position is quiet and this only
    // recommends a square to the search.
    NearestEmptyToCentre(state.board, x, y);
  } else {
    if (MarkRepeatedSquares(state.board, chosen)) {
      mode = PICK_REPEATED;
    } else if (MarkContestedSquare(black, white, own_list ? BLACK : WHITE)) {
      mode = PICK_CONTESTED;
    }
    PickThreatSquare(chosen, mode, state.random, x, y);
  }

  const std::string square = SquareText(x, y);
  if (quiet) {
    // Which tier recommends the square: 0 none (nearest the centre), 1 the own list, 2 the opponent's;
    // then the picker's mode.
    const int32_t list = chosen.empty() ? 0 : (own_list ? 1 : 2);
    state.log("Tier: " + std::to_string(list) + " " + std::to_string(mode) + " " + square);
    decision.rule = DecisionRule::kSearch;
    decision.recommended = {x - 1, y - 1};
    decision.recommended_list = list;
    std::string reply = search(x, y);
    RecordOutcomes(before, decision);
    return reply;
  }
  // Only a four makes the position loud; the own list is taken whenever the engine has one.
  state.log((own_list ? "Own four: " : "Opponent four: ") + square);
  state.log("Not Recursed");
  state.board.at(x, y) = BLACK;
  decision.rule = own_list ? DecisionRule::kOwnFive : DecisionRule::kBlockFour;
  decision.move = {x - 1, y - 1};
  RecordOutcomes(before, decision);
  return MoveText(x, y);
}

}  // namespace quintet
