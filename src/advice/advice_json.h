#pragma once

// Every advice result as JSON: the advice, the threat marks, a game's move descriptions and the review.

#include <cstdint>
#include <string>
#include <vector>

#include "advice/advisor.h"
#include "advice/game_review.h"
#include "advice/move_words.h"
#include "advice/threat_marks.h"
#include "board/protocol_square.h"

namespace quintet {

/// The advice as JSON: {"available", "colour", "square", "words", "rule", "score", "outcome", "line",
/// "threat_line", "defence", "lost", "proven_lost", "proof_words", "candidates": [{"square", "score", "exact",
/// "outcome"}], "best": [...], "depth", "nodes"}; squares by name. Scores are the search's evaluations (null outside
/// -11..11); an outcome is null or {"winner": colour, "moves": the winner's stones to its five, "by": "five" or
/// "proof"}, and only it says a game is won. "line" is the side to move's proven win (empty without one); for a hint,
/// "threat_line" is the opponent's proven win if the side to move passed, "defence" a move after which the
/// solver finds it none (or null), "lost" true when every move tried loses ("proven_lost" when the rules show
/// the others lose too) and "proof_words" a hint's proof in words, each move named. "depth" is the
/// depth the search ran at (0 when a rule decided without one).
std::string AdviceJson(const Advice& advice);

/// [{"square": "j10", "colour": "Black", "kind": "five" or "open-four"}, ...].
std::string ThreatMarksJson(const std::vector<ThreatMark>& marks);

/// Every move's description, for a move list: [{"number" (from 1), "colour", "square", "words",
/// "completes_five", "double_threat", "made": [shape], "blocks_five": [shape], "takes_four_square",
/// "blocks_open_three": [shape], "leaves": [shape]}, ...], each shape {"kind": "four", "open-four" or
/// "open-three", "colour", "stones": [...], "squares": [...]}.
std::string GameWordsJson(const std::vector<ProtocolSquare>& moves);

/// The review as JSON: {"moves": [{"number", "colour", "square", "words", "engine", "engine_words",
/// "engine_rule", "verdict", "note", "engine_score", "engine_outcome", "move_score", "move_score_exact",
/// "move_outcome", "score", "outcome", "line", "saving_move", "claim", "saving_claim", "forced_block",
/// "no_defence_found", "defences_tried", "already_lost"}, and "opening": true on a move placed before play,
/// whose verdict is "opening"], "summary": {"depth", "result", "black": {"turning_point", "reason",
/// "no_decisive_move", "lost_from", "lost_before_first_move"}, "white": {...}, "reading", "solver_nodes",
/// "counts": {verdict: n}}}. A claim is "proven", "no-proof-within-budget" or "searched-to-end".
std::string ReviewJson(const GameReviewResult& review);

}  // namespace quintet
