/*
 * Turns advice, threat marks, a game's move descriptions and a review into JSON text. Each public
 * function builds its own JsonWriter, opens the outer array or object, writes keys in a fixed
 * order and returns the writer's text. Helpers in the anonymous namespace write square lists,
 * shape lists and one move description, so a shape has the same form wherever it appears. Squares
 * are written by SquareName and colours by ColourName. An absent optional is written as JSON null,
 * not left out; the only keys that are ever left out are those after "colour" in unavailable
 * advice and "opening" on a judged move.
 */
#include "advice/advice_json.h"

#include "game/colours.h"
#include "game/json_writer.h"

namespace quintet {
namespace {

// Gives the kind's JSON name; the three enumerators each have a case.
std::string ShapeKindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::kFour: return "four";
    case ShapeKind::kOpenFour: return "open-four";
    case ShapeKind::kOpenThree: return "open-three";
  }
  // Reached only when `kind` holds none of the enumerators, which then gets an empty name.
  return "";
}

void WriteSquares(JsonWriter& json, const std::vector<ProtocolSquare>& squares) {
  json.BeginArray();
  for (const ProtocolSquare& square : squares) json.String(SquareName(square));
  json.EndArray();
}

void WriteShapes(JsonWriter& json, const std::vector<Shape>& shapes) {
  json.BeginArray();
  for (const Shape& shape : shapes) {
    // The calls chain, so a shape's kind and colour go into the object just opened, ahead of its
    // two square lists.
    json.BeginObject().Key("kind").String(ShapeKindName(shape.kind)).Key("colour").String(ColourName(shape.colour));
    json.Key("stones");
    WriteSquares(json, shape.stones);
    json.Key("squares");
    WriteSquares(json, shape.squares);
    json.EndObject();
  }
  json.EndArray();
}

// `number` comes from the caller (GameWordsJson passes index + 1), because the description itself
// holds no move number.
void WriteDescription(JsonWriter& json, const MoveDescription& d, size_t number) {
  json.BeginObject();
  json.Key("number").Number(static_cast<int64_t>(number));
  json.Key("colour").String(ColourName(d.colour));
  json.Key("square").String(SquareName(d.square));
  json.Key("words").String(d.words);
  json.Key("completes_five").Bool(d.completes_five);
  json.Key("double_threat").String(DoubleThreatName(d.double_threat));
  json.Key("made");
  WriteShapes(json, d.made);
  json.Key("blocks_five");
  WriteShapes(json, d.fives_blocked);
  json.Key("takes_four_square").Bool(d.takes_four_square);
  json.Key("blocks_open_three");
  WriteShapes(json, d.open_threes_blocked);
  // "leaves" is one array, with the opponent's remaining fours first and its open threes after
  // them; the copy leaves `d` untouched.
  std::vector<Shape> left = d.fours_left;
  left.insert(left.end(), d.open_threes_left.begin(), d.open_threes_left.end());
  json.Key("leaves");
  WriteShapes(json, left);
  json.EndObject();
}

}  // namespace

std::string ThreatMarksJson(const std::vector<ThreatMark>& marks) {
  JsonWriter json;
  json.BeginArray();
  for (const ThreatMark& mark : marks) {
    json.BeginObject().Key("square").String(SquareName(mark.square)).Key("colour").String(ColourName(mark.colour));
    json.Key("kind").String(mark.five ? "five" : "open-four").EndObject();
  }
  json.EndArray();
  return json.Text();
}

std::string GameWordsJson(const std::vector<ProtocolSquare>& moves) {
  JsonWriter json;
  json.BeginArray();
  // DescribeGameMove rebuilds the board of the first i moves for each move, so move i is described
  // on the position it was played in; i = 0 gives number 1 on an empty board.
  for (size_t i = 0; i < moves.size(); ++i) WriteDescription(json, DescribeGameMove(moves, i), i + 1);
  json.EndArray();
  return json.Text();
}

std::string AdviceJson(const Advice& advice) {
  JsonWriter json;
  // "available" and "colour" are always written; every other key is written only for available
  // advice, so unavailable advice is just those two.
  json.BeginObject().Key("available").Bool(advice.available).Key("colour").String(ColourName(advice.colour));
  if (advice.available) {
    const DecisionRecord& d = advice.decision;
    json.Key("square").String(SquareName(advice.move)).Key("words").String(advice.words.words);
    json.Key("rule").String(DecisionRuleName(d.rule));
    // Candidate outcomes are in the engine's colours (BLACK is the side that decided) and are
    // renamed through the advice, while `advice.outcome` is already in the game's colours and
    // takes plain ColourName.
    const auto winner_name = [&advice](int32_t colour) { return AdviceColourName(advice, colour); };
    // DecisionScore gives nothing when a rule decided without a search, and NumberOrNull turns
    // that into null.
    json.Key("score").NumberOrNull(DecisionScore(d)).Key("outcome");
    WriteOutcome(json, advice.outcome, ColourName);
    json.Key("line");
    // Without a proof, "line" is an empty array, not null, so readers can always iterate it.
    WriteSquares(json, advice.proof ? advice.proof->line : std::vector<ProtocolSquare>{});
    json.Key("threat_line");
    // `defence` is filled only by Hint, so plain Advise output always has an empty "threat_line"
    // and a null "defence".
    WriteSquares(json, advice.defence.threat ? advice.defence.threat->line : std::vector<ProtocolSquare>{});
    json.Key("defence");
    if (advice.defence.saving_move) {
      json.String(SquareName(*advice.defence.saving_move));
    } else {
      json.Null();
    }
    json.Key("lost").Bool(advice.defence.Lost());
    json.Key("proven_lost").Bool(advice.defence.ProvenLost());
    json.Key("proof_words").String(advice.proof_words);
    json.Key("candidates").BeginArray();
    for (const CandidateScore& c : d.candidates) {
      // AsEvaluation may give no value for a candidate's score, and that candidate's score is then
      // null.
      json.BeginObject().Key("square").String(SquareName(c.square)).Key("score").NumberOrNull(AsEvaluation(c.score));
      json.Key("exact").Bool(c.exact).Key("outcome");
      WriteOutcome(json, c.outcome, winner_name);
      json.EndObject();
    }
    // EndArray closes "candidates" before "best" is keyed at the same level of the object.
    json.EndArray().Key("best");
    WriteSquares(json, d.best);
    json.Key("depth").Number(d.depth).Key("nodes").Number(d.nodes);
  }
  json.EndObject();
  return json.Text();
}

std::string ReviewJson(const GameReviewResult& review) {
  JsonWriter json;
  json.BeginObject().Key("moves").BeginArray();
  for (const MoveReview& move : review.moves) {
    json.BeginObject();
    json.Key("number").Number(static_cast<int64_t>(move.number));
    json.Key("colour").String(ColourName(move.colour));
    json.Key("square").String(SquareName(move.square));
    json.Key("words").String(move.words.words);
    json.Key("engine");
    if (move.engine.available) {
      json.String(SquareName(move.engine.move));
    } else {
      json.Null();
    }
    // For unavailable engine advice this is an empty string; "engine_rule" below is written from
    // the decision record either way.
    json.Key("engine_words").String(move.engine.available ? move.engine.words.words : "");
    json.Key("engine_rule").String(DecisionRuleName(move.engine.decision.rule));
    // Move numbers start at 1, so with 4 opening moves numbers 1 to 4 are openings. Their verdict
    // and note are overwritten because Step never judged them.
    const bool opening = move.number <= review.opening_moves;
    json.Key("verdict").String(opening ? "opening" : VerdictName(move.verdict));
    json.Key("note").String(opening ? "placed before play: not judged" : move.note);
    json.Key("engine_score").NumberOrNull(move.engine_score).Key("engine_outcome");
    WriteOutcome(json, move.engine_outcome, ColourName);
    json.Key("move_score").NumberOrNull(move.move_score);
    json.Key("move_score_exact").Bool(move.move_score_exact).Key("move_outcome");
    WriteOutcome(json, move.move_outcome, ColourName);
    json.Key("score").NumberOrNull(move.score_after).Key("outcome");
    WriteOutcome(json, move.outcome_after, ColourName);
    json.Key("line");
    WriteSquares(json, move.line);
    json.Key("saving_move");
    if (move.saving_move) {
      json.String(SquareName(*move.saving_move));
    } else {
      json.Null();
    }
    json.Key("claim");
    if (move.claim) {
      json.String(ClaimName(*move.claim));
    } else {
      json.Null();
    }
    json.Key("saving_claim");
    if (move.saving_claim) {
      json.String(ClaimName(*move.saving_claim));
    } else {
      json.Null();
    }
    json.Key("forced_block");
    if (move.forced_block) {
      json.String(SquareName(*move.forced_block));
    } else {
      json.Null();
    }
    json.Key("no_defence_found").Bool(move.no_defence_found);
    json.Key("defences_tried").Number(move.defences_tried);
    json.Key("already_lost").Bool(move.already_lost);
    if (opening) json.Key("opening").Bool(true);
    json.EndObject();
  }
  json.EndArray();

  const ReviewSummary& summary = review.summary;
  json.Key("summary").BeginObject();
  json.Key("depth").Number(summary.depth);
  json.Key("result").String(ReviewResultName(summary.result));
  // One loop writes "black" then "white", so the two objects always have the same keys.
  for (const int32_t colour : {BLACK, WHITE}) {
    const TurningPoint& point = colour == BLACK ? summary.black : summary.white;
    json.Key(colour == BLACK ? "black" : "white").BeginObject().Key("turning_point");
    // The turning point and its reason are written together: both have values, or both are null.
    if (point.number) {
      json.Number(static_cast<int64_t>(*point.number)).Key("reason").String(point.reason);
    } else {
      json.Null().Key("reason").Null();
    }
    json.Key("no_decisive_move").Bool(point.no_decisive_move).Key("lost_from");
    if (point.lost_from) {
      json.Number(static_cast<int64_t>(*point.lost_from));
    } else {
      json.Null();
    }
    json.Key("lost_before_first_move").Bool(point.lost_before_first_move);
    json.EndObject();
  }
  json.Key("reading").String(TurningPointReading());
  json.Key("solver_nodes").Number(summary.solver_nodes);
  json.Key("counts").BeginObject();
  // Each index from 0 to kVerdictCount - 1 becomes a key, so every verdict appears, even with a
  // count of 0; the index matches how Result counts by the verdict's integer value.
  for (size_t i = 0; i < kVerdictCount; ++i) json.Key(VerdictName(static_cast<Verdict>(i))).Number(summary.counts[i]);
  // Closes "counts", then "summary", then the outer object.
  json.EndObject().EndObject().EndObject();
  return json.Text();
}

}  // namespace quintet
