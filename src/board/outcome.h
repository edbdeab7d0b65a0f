#pragma once

// Outcomes: a game that is won or lost, told apart from any evaluation of a position.

#include <cstdint>
#include <optional>
#include <string_view>

#include "board/board.h"

namespace quintet {

/// How a win is known: a five (on the board, or one stone away with nothing to stop it) or a proven line.
enum class OutcomeBy { kFive, kProof };

/// A decided game: the winner's colour and how many of its stones it still plays, the five's included
/// (0 when its five already stands).
struct Outcome {
  int32_t winner = BLACK;
  int32_t moves = 0;
  OutcomeBy by = OutcomeBy::kFive;

  bool operator==(const Outcome&) const = default;
};

/// "five" or "proof", as the JSON writes it.
constexpr std::string_view OutcomeByName(OutcomeBy by) { return by == OutcomeBy::kProof ? "proof" : "five"; }

/// What the board alone decides, with `side_to_move` to play: a five that stands; a five square of the side
/// to move (it wins with one stone); or two five squares of the other side while the side to move has none
/// (one stone cannot take both). Nothing otherwise: the board alone decides no other position.
std::optional<Outcome> ImmediateOutcome(const Board& board, int32_t side_to_move);

/// The same outcome counted from one stone earlier: the side that just moved adds that stone to its count.
std::optional<Outcome> CountedFromBefore(std::optional<Outcome> outcome, int32_t mover);

/// An outcome worked out with BLACK as the engine, told in the game's colours: BLACK becomes engine_colour.
constexpr std::optional<Outcome> InGameColours(std::optional<Outcome> outcome, int32_t engine_colour) {
  if (outcome && engine_colour == WHITE) outcome->winner = outcome->winner == BLACK ? WHITE : BLACK;
  return outcome;
}

}  // namespace quintet
