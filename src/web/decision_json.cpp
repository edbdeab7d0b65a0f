#include "web/decision_json.h"

#include <string_view>

namespace quintet {
namespace {

/// Where the threat rules' square came from, by DecisionRecord::recommended_list.
std::string_view RecommendedFrom(int32_t list) {
  switch (list) {
    case 1: return "own";
    case 2: return "opponent";
    default: return "centre";
  }
}

/// The engine's colour is BLACK in its records.
std::string_view OwnOrOpponent(int32_t colour) { return colour == BLACK ? "own" : "opponent"; }

}  // namespace

void WriteSquare(JsonWriter& json, ProtocolSquare square) {
  json.BeginObject();
  json.Key("x").Number(square.x).Key("y").Number(square.y).Key("name").String(SquareName(square));
  json.EndObject();
}

void WriteDecision(JsonWriter& json, const DecisionRecord& decision) {
  json.BeginObject();
  json.Key("rule").String(DecisionRuleName(decision.rule));
  json.Key("move");
  WriteSquare(json, decision.move);
  json.Key("outcome");
  WriteOutcome(json, decision.outcome, OwnOrOpponent);
  json.Key("ownRating").Number(decision.own_severity);
  json.Key("opponentRating").Number(decision.opponent_severity);
  // Only a quiet position hands the search a square; the opening and the fours have none.
  json.Key("recommended");
  if (decision.searched) {
    WriteSquare(json, decision.recommended);
    json.Key("recommendedFrom").String(RecommendedFrom(decision.recommended_list));
  } else {
    json.Null().Key("recommendedFrom").Null();
  }
  json.Key("searched").Bool(decision.searched);
  json.Key("candidates").BeginArray();
  for (const CandidateScore& candidate : decision.candidates) {
    json.BeginObject();
    json.Key("x").Number(candidate.square.x).Key("y").Number(candidate.square.y);
    json.Key("name").String(SquareName(candidate.square));
    json.Key("score").NumberOrNull(AsEvaluation(candidate.score)).Key("exact").Bool(candidate.exact).Key("outcome");
    WriteOutcome(json, candidate.outcome, OwnOrOpponent);
    json.EndObject();
  }
  json.EndArray();
  json.Key("best").BeginArray();
  for (const ProtocolSquare& square : decision.best) WriteSquare(json, square);
  json.EndArray();
  // The line as names, as a person reads it: "k10","l11",...
  json.Key("line").BeginArray();
  for (const ProtocolSquare& square : decision.line) json.String(SquareName(square));
  json.EndArray();
  json.Key("depth").Number(decision.depth);
  json.Key("nodes").Number(decision.nodes);
  json.Key("milliseconds").Number(decision.milliseconds);
  json.Key("timeRanOut").Bool(decision.time_ran_out);
  json.EndObject();
}

}  // namespace quintet
