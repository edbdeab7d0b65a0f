#pragma once

// The engine's decisions and squares as the page reads them in JSON.

#include "board/protocol_square.h"
#include "decision/decision_record.h"
#include "game/json_writer.h"

namespace quintet {

/// A square for the page: {"x":9,"y":9,"name":"j11"}, protocol coordinates and the board's name.
void WriteSquare(JsonWriter& json, ProtocolSquare square);

/// The decision as one object: its rule, move, both sides' threat ratings, the threat rules' square and
/// where it came from, and for a searched move every root with its score, the best list, the line the
/// search expects, depth, nodes, milliseconds and whether the time ran out (docs/web.md). Scores are
/// evaluations (null outside -11..11); an "outcome" beside them, null or {"winner": "own" | "opponent",
/// "moves", "by"}, is what says a game is won.
void WriteDecision(JsonWriter& json, const DecisionRecord& decision);

}  // namespace quintet
