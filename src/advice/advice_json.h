#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "advice/advisor.h"
#include "advice/move_words.h"
#include "board/protocol_square.h"

namespace quintet {

/// The advice as JSON: {"available", "colour", "square", "words", "rule", "score", "candidates": [{"square",
/// "score", "exact"}], "best": [...], "depth", "nodes"}; squares by name.
std::string AdviceJson(const Advice& advice);

/// A square the page marks: where a colour would complete five, or make an open four of an open three.
struct ThreatMark {
  ProtocolSquare square;
  int32_t colour = BLACK;
  bool five = false;  // true: completes five; false: makes an open four

  bool operator==(const ThreatMark&) const = default;
};

/// Every mark after the moves (black first): Black's, then White's; for each colour its five squares,
/// then its open-four squares, by column and row. None once the game is over.
std::vector<ThreatMark> ThreatMarks(const std::vector<ProtocolSquare>& moves);

/// [{"square": "j10", "colour": "Black", "kind": "five" or "open-four"}, ...].
std::string ThreatMarksJson(const std::vector<ThreatMark>& marks);

/// Every move's description, for a move list: [{"number" (from 1), "colour", "square", "words",
/// "completes_five", "double_threat", "made": [shape], "blocks_five": [shape], "blocks_four",
/// "blocks_open_three": [shape], "leaves": [shape]}, ...], each shape {"kind": "four", "open-four" or
/// "open-three", "colour", "stones": [...], "squares": [...]}.
std::string GameWordsJson(const std::vector<ProtocolSquare>& moves);

}  // namespace quintet
