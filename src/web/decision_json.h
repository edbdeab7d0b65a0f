#pragma once

#include <string>
#include <string_view>

#include "board/protocol_square.h"
#include "decision/decision_record.h"
#include "game/json_writer.h"

namespace quintet {

/// A square for the page: {"x":9,"y":9,"name":"j11"}, protocol coordinates and the board's name.
void WriteSquare(JsonWriter& json, ProtocolSquare square);

/// The decision as one object: its rule, move, both sides' threat ratings, the threat rules' square and
/// where it came from, and for a searched move every root with its score, the best list, the line the
/// search expects, depth, nodes, milliseconds and whether the time ran out (docs/web.md).
void WriteDecision(JsonWriter& json, const DecisionRecord& decision);

/// {"ok":false,"error":...}: how every export refuses a request.
std::string ErrorJson(std::string_view error);

}  // namespace quintet
