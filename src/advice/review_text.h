#pragma once

// The review of a game as text for a terminal.

#include <string>

#include "advice/game_review.h"

namespace quintet {

/// A side's turning point in words: "move 13 (win-missed)", "none", or "no decisive move found; lost by move
/// 21 at the latest".
std::string TurningPointText(const TurningPoint& point);

/// The review as text: one line per move, then the turning points and the counts.
std::string ReviewText(const GameReviewResult& review);

}  // namespace quintet
