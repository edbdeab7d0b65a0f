#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "board/protocol_square.h"

namespace quintet {

/// What decided a move.
enum class DecisionRule {
  kNone,          // no decision yet
  kOpening,       // the fixed opening move, asked for by BEGIN
  kOwnFive,       // the engine completes its five
  kBlockFour,     // the engine blocks the opponent's four
  kThreatSquare,  // the search found the threat rules' square among the best and kept it
  kSearch,        // the search chose from its best list
};

/// The rule's name in data, as every face hands it out: "opening", "own-five", "block-four",
/// "threat-square", "search", or "none" before any decision.
constexpr std::string_view DecisionRuleName(DecisionRule rule) {
  switch (rule) {
    case DecisionRule::kNone: return "none";
    case DecisionRule::kOpening: return "opening";
    case DecisionRule::kOwnFive: return "own-five";
    case DecisionRule::kBlockFour: return "block-four";
    case DecisionRule::kThreatSquare: return "threat-square";
    case DecisionRule::kSearch: return "search";
  }
  return "none";
}

/// One root move of a search and its score from the engine's side: +5 or -5 for a five, otherwise the
/// difference of the two sides' best runs; exact is false when the search proved only an upper bound.
struct CandidateScore {
  ProtocolSquare square;
  int32_t score = 0;
  bool exact = true;

  bool operator==(const CandidateScore&) const = default;
};

/// One decision as data, for the faces to show: the rule that decided it, the move, and the search behind
/// it when one ran. Squares in protocol coordinates.
struct DecisionRecord {
  DecisionRule rule = DecisionRule::kNone;
  ProtocolSquare move;
  int32_t own_severity = 0;       // the engine's best run (0, or 3 to 11)
  int32_t opponent_severity = 0;  // the opponent's
  ProtocolSquare recommended;     // the threat rules' square, handed to the search
  int32_t recommended_list = 0;   // where it came from: 0 nearest the centre, 1 the engine's runs, 2 the opponent's
  bool searched = false;
  std::vector<CandidateScore> candidates;  // every root, in the order the search listed them
  std::vector<ProtocolSquare> best;        // the roots with the best score
  // The line the search expects: the move played, then the best replies as far as the search followed
  // them (a table's answer or the time's end may cut it short); empty when no search ran.
  std::vector<ProtocolSquare> line;
  int32_t depth = 0;  // plies of the search whose choice was played
  int64_t nodes = 0;
  int64_t milliseconds = 0;
  bool time_ran_out = false;
};

}  // namespace quintet
