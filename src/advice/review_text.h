#pragma once

// The review of a game as text for a terminal.

#include <string>

#include "advice/game_review.h"

namespace quintet {

/// The review as text: one line per move, then the turning points and the counts.
std::string ReviewText(const GameReviewResult& review);

}  // namespace quintet
