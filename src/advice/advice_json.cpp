#include "advice/advice_json.h"

#include "game/json_writer.h"
#include "game/referee.h"

namespace quintet {
namespace {

std::string ShapeKindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::kFour: return "four";
    case ShapeKind::kOpenFour: return "open-four";
    case ShapeKind::kOpenThree: return "open-three";
  }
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
    json.BeginObject().Key("kind").String(ShapeKindName(shape.kind)).Key("colour").String(ColourName(shape.colour));
    json.Key("stones");
    WriteSquares(json, shape.stones);
    json.Key("squares");
    WriteSquares(json, shape.squares);
    json.EndObject();
  }
  json.EndArray();
}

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
  json.Key("blocks_four").Bool(d.blocks_four);
  json.Key("blocks_open_three");
  WriteShapes(json, d.open_threes_blocked);
  std::vector<Shape> left = d.fours_left;
  left.insert(left.end(), d.open_threes_left.begin(), d.open_threes_left.end());
  json.Key("leaves");
  WriteShapes(json, left);
  json.EndObject();
}

}  // namespace

std::vector<ThreatMark> ThreatMarks(const std::vector<ProtocolSquare>& moves) {
  std::vector<ThreatMark> marks;
  const Board board = BoardOfMoves(moves, moves.size());
  if (ResultAfter(board, moves) != GameResult::kGoesOn) return marks;
  for (const int32_t colour : {BLACK, WHITE}) {
    const ThreatFacts facts = FindThreats(board, colour);
    for (const ProtocolSquare& square : facts.five_squares) marks.push_back({square, colour, true});
    for (const ProtocolSquare& square : facts.open_four_squares) marks.push_back({square, colour, false});
  }
  return marks;
}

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
  for (size_t i = 0; i < moves.size(); ++i) WriteDescription(json, DescribeGameMove(moves, i), i + 1);
  json.EndArray();
  return json.Text();
}

std::string AdviceJson(const Advice& advice) {
  JsonWriter json;
  json.BeginObject().Key("available").Bool(advice.available).Key("colour").String(ColourName(advice.colour));
  if (advice.available) {
    const DecisionRecord& d = advice.decision;
    json.Key("square").String(SquareName(advice.move)).Key("words").String(advice.words.words);
    json.Key("rule").String(DecisionRuleName(d.rule));
    json.Key("score").NumberOrNull(DecisionScore(d));
    json.Key("candidates").BeginArray();
    for (const CandidateScore& c : d.candidates) {
      json.BeginObject().Key("square").String(SquareName(c.square)).Key("score").Number(c.score);
      json.Key("exact").Bool(c.exact).EndObject();
    }
    json.EndArray().Key("best");
    WriteSquares(json, d.best);
    json.Key("depth").Number(d.depth).Key("nodes").Number(d.nodes);
  }
  json.EndObject();
  return json.Text();
}

}  // namespace quintet
