#pragma once

// Decisions as data: the rule that decided, the move, the search's evaluations, outcomes and line.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/outcome.h"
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
  kProvenWin,     // the deep level's solver proved a win: the move is its line's first
  kLongestLoss,   // the deep level's solver proved every root lost: the move is the one whose loss is longest
};

/// The rule's name in data, as every face hands it out: "opening", "own-five", "block-four",
/// "threat-square", "search", "proven-win", "longest-loss", or "none" before any decision.
constexpr std::string_view DecisionRuleName(DecisionRule rule) {
  switch (rule) {
    case DecisionRule::kNone: return "none";
    case DecisionRule::kOpening: return "opening";
    case DecisionRule::kOwnFive: return "own-five";
    case DecisionRule::kBlockFour: return "block-four";
    case DecisionRule::kThreatSquare: return "threat-square";
    case DecisionRule::kSearch: return "search";
    case DecisionRule::kProvenWin: return "proven-win";
    case DecisionRule::kLongestLoss: return "longest-loss";
  }
  return "none";
}

/// One root move of a search and its score from the engine's side: an evaluation (+5 or -5 where a line of
/// the search ends in a five, otherwise the difference of the two sides' best runs), never a proof; exact is
/// false when the search proved only an upper bound. outcome is set only when the move decides the game by
/// the board alone (ImmediateOutcome after it, counted from before it), or by the deep level's solver's proof
/// that the opponent wins after it, in the engine's colours.
struct CandidateScore {
  ProtocolSquare square;
  int32_t score = 0;
  bool exact = true;
  std::optional<Outcome> outcome;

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
  // them (a table's answer or the time's end may cut it short); empty when no search ran. Under the rules
  // proven-win and longest-loss, the solver's proven line: the engine's, or the opponent's after the move.
  std::vector<ProtocolSquare> line;
  int32_t depth = 0;  // plies of the search whose choice was played
  int64_t nodes = 0;
  int64_t milliseconds = 0;
  bool time_ran_out = false;
  // The deep level's threat-space solver, before its search: stones it placed and the milliseconds it took
  // (0 when it did not run, as at levels 1 to 7).
  int64_t solver_nodes = 0;
  int64_t solver_milliseconds = 0;
  // What the board decides before the move, in the engine's colours (BLACK the engine): a five square of the
  // engine's, or the opponent's two; else the deep level's solver's proof (the engine's win, or, when every
  // root loses, the opponent's). The scores above are evaluations; only this says "wins".
  std::optional<Outcome> outcome;
};

/// The widest evaluation a search can give (a severity of 11 against none); the search's window edges and
/// placeholders (1000, -130, -131) lie outside it and are never shown as scores.
inline constexpr int32_t kMostEvaluation = 11;
constexpr std::optional<int32_t> AsEvaluation(int32_t score) {
  if (score < -kMostEvaluation || score > kMostEvaluation) return std::nullopt;
  return score;
}

/// Fills the decision's outcome and each candidate's from the board the decision was made on (BLACK the
/// engine, to move); where the board decides nothing, an outcome a proof gave is kept.
void RecordOutcomes(const Board& before, DecisionRecord& decision);

}  // namespace quintet
