#include "advice/game_review.h"

#include <algorithm>
#include <array>

#include "game/json_writer.h"

namespace quintet {
namespace {

constexpr int32_t kLineReach = 5;  // a stone changes the threats of squares up to five away along a line

bool Contains(const std::vector<ProtocolSquare>& squares, ProtocolSquare square) {
  return std::find(squares.begin(), squares.end(), square) != squares.end();
}

Board WithStone(Board board, int32_t colour, ProtocolSquare square) {
  board.at(square.x + 1, square.y + 1) = colour;
  return board;
}

/// After the mover's stone: whether the opponent, with its next stone, completes five or makes two threats at
/// once. When the mover has a four the opponent's stone must take its square (two such squares: it cannot).
bool AllowsDoubleThreat(const Board& after, int32_t mover, std::vector<ProtocolSquare>* where = nullptr) {
  const int32_t opponent = OtherColour(mover);
  const ThreatFacts opponent_facts = FindThreats(after, opponent);
  if (!opponent_facts.five_squares.empty()) return true;
  const ThreatFacts mover_facts = FindThreats(after, mover);
  if (mover_facts.five_squares.size() >= 2) return false;
  std::vector<ProtocolSquare> squares = DoubleThreatSquares(after, opponent);
  if (mover_facts.five_squares.size() == 1) {
    const ProtocolSquare forced = mover_facts.five_squares.front();
    squares.erase(std::remove_if(squares.begin(), squares.end(), [forced](ProtocolSquare s) { return s != forced; }),
                  squares.end());
  }
  if (where != nullptr) *where = squares;
  return !squares.empty();
}

/// A move the mover had, other than `played`, after which the opponent has no double threat: one on a line
/// near the opponent's double-threat squares or its fours, else one that makes a four of the mover's own.
std::optional<ProtocolSquare> PreventingMove(const Board& before, int32_t mover, ProtocolSquare played) {
  const int32_t opponent = OtherColour(mover);
  std::vector<ProtocolSquare> targets = DoubleThreatSquares(before, opponent);
  const ThreatFacts opponent_facts = FindThreats(before, opponent);
  targets.insert(targets.end(), opponent_facts.five_squares.begin(), opponent_facts.five_squares.end());
  // The squares of the threats themselves first: taking one is what a player looks for.
  std::vector<ProtocolSquare> candidates = targets;
  for (const ProtocolSquare& target : targets) {
    for (const Direction& step : kDirections) {
      for (int32_t k = -kLineReach; k <= kLineReach; ++k) {
        const ProtocolSquare square{target.x + k * step.dx, target.y + k * step.dy};
        if (InPlayArea(square.x + 1, square.y + 1)) candidates.push_back(square);
      }
    }
  }
  std::sort(candidates.begin() + static_cast<std::ptrdiff_t>(targets.size()), candidates.end(),
            [](ProtocolSquare a, ProtocolSquare b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  // A four of the mover's own only puts the threat off by a move: it is named when nothing else stops it.
  const std::vector<ProtocolSquare> fours = FourSquares(before, mover);
  candidates.insert(candidates.end(), fours.begin(), fours.end());
  std::array<bool, kBoardSide * kBoardSide> tried{};
  for (const ProtocolSquare& square : candidates) {
    bool& seen = tried[static_cast<size_t>(square.x * kBoardSide + square.y)];
    if (seen || square == played || before.at(square.x + 1, square.y + 1) != EMPTY) continue;
    seen = true;
    if (CompletesFive(before, mover, square.x + 1, square.y + 1)) return square;
    if (!AllowsDoubleThreat(WithStone(before, mover, square), mover)) return square;
  }
  return std::nullopt;
}

/// "a four-three at m12", "an open four at m12", "two fours at m12" for the opponent's answer.
std::string DoubleThreatWords(const Board& after, int32_t colour, ProtocolSquare square) {
  const MoveDescription answer = DescribeMove(after, colour, square);
  switch (answer.double_threat) {
    case DoubleThreat::kFourFour: return "a four-four at " + SquareName(square);
    case DoubleThreat::kFourThree: return "a four-three at " + SquareName(square);
    default: break;
  }
  for (const Shape& shape : answer.made) {
    if (shape.kind == ShapeKind::kOpenFour) return "an open four at " + SquareName(square);
  }
  return "a four with an open three at " + SquareName(square);
}

std::string ScoreText(int32_t score, bool exact) { return (exact ? "" : "\u2264") + std::to_string(score); }

std::optional<int32_t> FromBlacksSide(std::optional<int32_t> score, int32_t colour) {
  if (!score) return std::nullopt;
  return colour == BLACK ? *score : -*score;
}

std::string ResultName(GameResult result) {
  switch (result) {
    case GameResult::kBlackWins: return "black-wins";
    case GameResult::kWhiteWins: return "white-wins";
    case GameResult::kDraw: return "draw";
    case GameResult::kGoesOn: return "unfinished";
  }
  return "unfinished";
}

std::string TurningPointText(const TurningPoint& point) {
  if (!point.number) return "none";
  return "move " + std::to_string(*point.number) + " (" + point.reason + ")";
}

}  // namespace

std::string VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kFiveMissed: return "five-missed";
    case Verdict::kFourNotBlocked: return "four-not-blocked";
    case Verdict::kOpenThreeNotBlocked: return "open-three-not-blocked";
    case Verdict::kDoubleThreatAllowed: return "double-threat-allowed";
    case Verdict::kEngineAgrees: return "engine-agrees";
    case Verdict::kEngineDiffers: return "engine-differs";
  }
  return "";
}

std::optional<std::vector<ProtocolSquare>> ParseMoveList(std::string_view text, std::string& error) {
  std::vector<ProtocolSquare> moves;
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r') ++end;
    const std::optional<ProtocolSquare> square = ParseTypedSquare(text.substr(at, end - at));
    if (!square) {
      error = "move " + std::to_string(moves.size() + 1) + ": no square";
      return std::nullopt;
    }
    moves.push_back(*square);
    at = end;
  }
  if (!PlayedGame(moves, error)) return std::nullopt;
  return moves;
}

MoveReview JudgeMove(const std::vector<ProtocolSquare>& moves, size_t index, const Advice& engine) {
  MoveReview review;
  review.number = index + 1;
  review.colour = ColourOfMove(index);
  review.square = moves[index];
  review.engine = engine;
  const int32_t mover = review.colour;
  const int32_t opponent = OtherColour(mover);
  const Board before = BoardOfMoves(moves, index);
  if (!InPlayArea(review.square.x + 1, review.square.y + 1) ||
      before.at(review.square.x + 1, review.square.y + 1) != EMPTY) {
    review.note = "no move of this game";
    return review;
  }
  review.words = DescribeMove(before, mover, review.square);
  const MoveDescription& words = review.words;
  const bool five = words.completes_five;

  if (engine.available) review.engine_score = DecisionScore(engine.decision);
  if (five) {
    review.move_score = 5;
  } else if (engine.available && engine.decision.searched) {
    for (const CandidateScore& candidate : engine.decision.candidates) {
      if (candidate.square != review.square) continue;
      review.move_score = candidate.score;
      review.move_score_exact = candidate.exact;
    }
  }

  const ThreatFacts mover_facts = FindThreats(before, mover);
  const ThreatFacts opponent_facts = FindThreats(before, opponent);
  const bool made_four = std::any_of(words.made.begin(), words.made.end(),
                                     [](const Shape& shape) { return shape.kind != ShapeKind::kOpenThree; });
  std::vector<ProtocolSquare> threats;
  if (!mover_facts.five_squares.empty() && !five) {
    review.verdict = Verdict::kFiveMissed;
    review.note = ColourName(mover) + " could complete five at " + SquareNames(mover_facts.five_squares);
  } else if (!opponent_facts.five_squares.empty() && !five && !Contains(opponent_facts.five_squares, review.square)) {
    review.verdict = Verdict::kFourNotBlocked;
    review.note = OwnedShapeWords(opponent_facts.fours.front()) + " was not blocked";
  } else if (opponent_facts.fours.empty() && !opponent_facts.open_threes.empty() && !five && !made_four &&
             words.open_threes_blocked.empty()) {
    review.verdict = Verdict::kOpenThreeNotBlocked;
    review.note = OwnedShapeWords(opponent_facts.open_threes.front()) + " was not blocked";
  } else if (const Board after = WithStone(before, mover, review.square);
             !five && AllowsDoubleThreat(after, mover, &threats) && !threats.empty()) {
    const std::optional<ProtocolSquare> prevention = PreventingMove(before, mover, review.square);
    if (prevention) {
      review.verdict = Verdict::kDoubleThreatAllowed;
      review.note = ColourName(opponent) + " can answer with " + DoubleThreatWords(after, opponent, threats.front()) +
                    "; " + SquareName(*prevention) + " would have stopped it";
    }
  }
  if (IsMistake(review.verdict)) return review;

  const bool among_best = engine.available && engine.decision.searched && Contains(engine.decision.best, review.square);
  // The rules that decide without a search take any square that does their job: a five, or a square
  // where the opponent would complete five.
  const bool same_block = engine.available && engine.decision.rule == DecisionRule::kBlockFour &&
                          Contains(opponent_facts.five_squares, review.square);
  if (engine.available && (review.square == engine.move || among_best || five || same_block)) {
    review.verdict = Verdict::kEngineAgrees;
    review.note = review.square == engine.move ? "the engine's move"
                  : five                       ? "wins"
                  : same_block                 ? "blocks as the engine does"
                                               : "among the engine's best";
    return review;
  }
  review.verdict = Verdict::kEngineDiffers;
  if (engine.available) {
    review.note = "the engine plays " + SquareName(engine.move);
    if (review.engine_score) {
      review.note += " (" + SquareName(engine.move) + " scores " + std::to_string(*review.engine_score);
      if (review.move_score) review.note += ", this move " + ScoreText(*review.move_score, review.move_score_exact);
      review.note += ")";
    }
  }
  return review;
}

GameReview::GameReview(std::vector<ProtocolSquare> moves, AdviceSettings settings) : advisor_(settings) {
  Referee referee;
  for (const ProtocolSquare& move : moves) {
    if (referee.Result() != GameResult::kGoesOn || !referee.IsFree(move)) break;
    referee.Play(move);
  }
  moves_ = referee.Moves();
  result_ = referee.Result();
  steps_ = moves_.size() + (result_ == GameResult::kGoesOn ? 1 : 0);
}

void GameReview::Step() {
  if (Done()) return;
  const Advice advice = advisor_.Advise(moves_, done_);
  if (done_ < moves_.size()) {
    reviews_.push_back(JudgeMove(moves_, done_, advice));
  } else if (advice.available) {
    final_score_ = DecisionScore(advice.decision);
  }
  ++done_;
}

GameReviewResult GameReview::Result() const {
  GameReviewResult review;
  review.moves = reviews_;
  std::vector<MoveReview>& moves = review.moves;
  for (size_t i = 0; i < moves.size(); ++i) {
    MoveReview& move = moves[i];
    if (move.words.completes_five) {
      move.score_after = FromBlacksSide(5, move.colour);
    } else if (i + 1 < moves.size()) {
      move.score_after = FromBlacksSide(moves[i + 1].engine_score, moves[i + 1].colour);
    } else if (i + 1 == moves_.size() && done_ == steps_) {
      move.score_after = FromBlacksSide(final_score_, OtherColour(move.colour));
    }
  }

  ReviewSummary& summary = review.summary;
  summary.depth = advisor_.Settings().depth;
  summary.result = Done() ? result_ : GameResult::kGoesOn;
  for (const MoveReview& move : moves) {
    ++summary.counts[static_cast<size_t>(move.verdict)];
    TurningPoint& point = move.colour == BLACK ? summary.black : summary.white;
    if (IsMistake(move.verdict) && !point.number) point = {move.number, VerdictName(move.verdict)};
  }
  for (const MoveReview& move : moves) {
    TurningPoint& point = move.colour == BLACK ? summary.black : summary.white;
    const std::optional<int32_t> own = FromBlacksSide(move.score_after, move.colour);
    if (!point.number && own && *own == -5) point = {move.number, "lost-by-search"};
  }
  return review;
}

GameReviewResult ReviewGame(const std::vector<ProtocolSquare>& moves, AdviceSettings settings,
                            const std::function<void(size_t, size_t)>& progress) {
  GameReview review(moves, settings);
  while (!review.Done()) {
    review.Step();
    if (progress) progress(review.StepsDone(), review.Steps());
  }
  return review.Result();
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
    json.Key("engine_words").String(move.engine.available ? move.engine.words.words : "");
    json.Key("engine_rule").String(DecisionRuleName(move.engine.decision.rule));
    json.Key("verdict").String(VerdictName(move.verdict));
    json.Key("note").String(move.note);
    json.Key("engine_score").NumberOrNull(move.engine_score);
    json.Key("move_score").NumberOrNull(move.move_score);
    json.Key("move_score_exact").Bool(move.move_score_exact);
    json.Key("score").NumberOrNull(move.score_after);
    json.EndObject();
  }
  json.EndArray();

  const ReviewSummary& summary = review.summary;
  json.Key("summary").BeginObject();
  json.Key("depth").Number(summary.depth);
  json.Key("result").String(ResultName(summary.result));
  for (const int32_t colour : {BLACK, WHITE}) {
    const TurningPoint& point = colour == BLACK ? summary.black : summary.white;
    json.Key(colour == BLACK ? "black" : "white").BeginObject().Key("turning_point");
    if (point.number) {
      json.Number(static_cast<int64_t>(*point.number)).Key("reason").String(point.reason);
    } else {
      json.Null().Key("reason").Null();
    }
    json.EndObject();
  }
  json.Key("counts").BeginObject();
  for (size_t i = 0; i < kVerdictCount; ++i) json.Key(VerdictName(static_cast<Verdict>(i))).Number(summary.counts[i]);
  json.EndObject().EndObject().EndObject();
  return json.Text();
}

std::string ReviewText(const GameReviewResult& review) {
  std::string text;
  for (const MoveReview& move : review.moves) {
    text += std::to_string(move.number) + ". " + MoveLine(move.words) + " | engine ";
    text += move.engine.available ? SquareName(move.engine.move) + ": " + move.engine.words.words : "-";
    text += " | " + VerdictName(move.verdict);
    if (!move.note.empty()) text += ": " + move.note;
    text += "\n";
  }
  const ReviewSummary& summary = review.summary;
  text += "Result: " + ResultName(summary.result) + " (depth " + std::to_string(summary.depth) + ")\n";
  text += "Black's turning point: " + TurningPointText(summary.black) + "\n";
  text += "White's turning point: " + TurningPointText(summary.white) + "\n";
  text += "Verdicts:";
  for (size_t i = 0; i < kVerdictCount; ++i) {
    text += std::string(i == 0 ? " " : ", ") + VerdictName(static_cast<Verdict>(i)) + " " +
            std::to_string(summary.counts[i]);
  }
  text += "\n";
  return text;
}

}  // namespace quintet
