#pragma once

// The move decision: fixed rules for fives and fours, otherwise the search from the threat rules' square.

#include <cstdint>
#include <functional>
#include <string>

#include "board/game_state.h"
#include "decision/decision_record.h"
#include "threats/threat_recorder.h"

namespace quintet {

/// Searches a quiet position from a recommended square, plays the chosen square and returns its reply text.
using MoveSearch = std::function<std::string(int32_t x, int32_t y)>;

/// Sets the square's neighbours to the number of BLACK stones among its eight neighbours
/// (cells off the 27 by 27 grid are not read).
void CountOwnNeighbours(const Board& board, ThreatSquare& square);

/// Marks repeated every copy of a square that stands more than once in the list and counts every
/// entry's BLACK neighbours; returns whether any square repeats.
bool MarkRepeatedSquares(const Board& board, ThreatList& list);

/// Marks contested the first square both lists hold (lowest BLACK entry, then lowest WHITE entry),
/// on the entry of the list of chosen_colour only; returns whether such a square was found.
bool MarkContestedSquare(ThreatList& black, ThreatList& white, int32_t chosen_colour);

/// Chooses the engine's move on state.board, plays it and returns the reply text: at once when either
/// colour has a four, otherwise through the search. With an empty chosen list the recommendation is the
/// empty square nearest the centre (11, 11), or (11, 11) itself when the play area is full. When record is
/// given it is filled with the rule and the move; a quiet position's search completes it (the search driver
/// fills its engine's last_decision, which is what the faces pass here).
std::string Think(GameState& state, const MoveSearch& search, DecisionRecord* record = nullptr);

}  // namespace quintet
