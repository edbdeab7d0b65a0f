/*
 * Runs the console engine's command loop for the page. Decide replays the game, feeds the loop the
 * protocol lines that BoardInStep chooses, and checks the last reply against the decision record.
 * The loop's log hook and its replies both write into one CollectedLog, which each request empties
 * with Take.
 */
#include "web/page_engine.h"

#include <optional>

#include "game/json_writer.h"
#include "protocol/engine_move.h"
#include "protocol/move_reply.h"
#include "web/decision_json.h"
#include "web/error_json.h"

namespace quintet {
namespace {

constexpr int32_t kSearchThreads = 1;  // a page has no threads to give

}  // namespace

void PageEngine::ReplyCollector::WriteLine(std::string_view text) {
  log_.Add("< " + std::string(text));
  // Only the final reply is kept; Decide clears it before each request.
  last = text;
}

PageEngine::PageEngine(Clock& clock, RandomSource& random, WorkerLauncher& workers, size_t table_bytes,
                       size_t memory_limit_bytes)
    : state_(clock, random, workers, table_bytes, kSearchThreads), loop_(state_, replies_, EngineMoveDecision(state_)) {
  state_.memory_limit_bytes = memory_limit_bytes;
  // Attached before StartEngine so its messages are collected too, and then dropped just after.
  state_.log.Attach([this](std::string_view message) { log_.Add(message); });
  StartEngine(state_);
  log_.Take();  // "started" belongs to no request
}

void PageEngine::Prepare() {
  state_.table.Allocate();
  state_.pool.Prepare();
}

PageDecision PageEngine::Decide(const DecideRequest& request) {
  PageDecision answer;
  const std::optional<Referee> referee = PlayedGame(request.moves, answer.error);
  if (!referee) return answer;
  if (referee->Result() != GameResult::kGoesOn) {
    answer.error = "the game has ended";
    return answer;
  }

  // Choosing a level leaves Strong, so each request names one or the other.
  const std::string settings[] = {
      request.strong ? std::string("INFO strong 1") : "INFO max_depth " + std::to_string(request.max_depth),
      "INFO timeout_turn " + std::to_string(request.turn_milliseconds)};
  // Reset so that a record left by an earlier request cannot pass the checks below when this
  // request decides nothing.
  state_.last_decision = DecisionRecord{};
  replies_.last.clear();
  for (const std::string& line : in_step_.LinesToDecide(request.moves, settings)) {
    log_.Add("> " + line);
    loop_.HandleLine(line);
  }
  answer.log = log_.Take();

  // The last line asked for the move; its reply and the record must agree on it.
  answer.decision = state_.last_decision;
  const std::optional<ProtocolSquare> move = ParseMoveReply(replies_.last);
  // A move counts only if the reply parses, a rule decided it, the record names the same square
  // and that square is free; otherwise the error quotes the raw reply.
  if (!move || answer.decision.rule == DecisionRule::kNone || !(answer.decision.move == *move) ||
      !referee->IsFree(*move)) {
    answer.error = "the engine answered no move: " + replies_.last;
    return answer;
  }
  answer.move = *move;
  // BoardInStep learns the engine's board only from an accepted move, so a failed request leads to
  // a new game next time.
  in_step_.Answered(request.moves, *move);
  return answer;
}

std::string PageEngine::DecideText(std::string_view text) {
  std::string error;
  const std::optional<DecideRequest> request = ReadDecideRequest(text, error);
  return request ? DecisionAnswerJson(Decide(*request)) : ErrorJson(error);
}

std::string DecisionAnswerJson(const PageDecision& answer) {
  // A non-empty error decides the answer alone, and move, decision and log are not written.
  if (!answer.error.empty()) return ErrorJson(answer.error);
  JsonWriter json;
  json.BeginObject().Key("ok").Bool(true).Key("move");
  WriteSquare(json, answer.move);
  json.Key("decision");
  WriteDecision(json, answer.decision);
  json.Key("log").BeginArray();
  for (const std::string& line : answer.log) json.String(line);
  json.EndArray().EndObject();
  return json.Text();
}

}  // namespace quintet
