/*
 * Turns the page's advice requests into JSON answers: each one reads a game, or an advice request
 * of depth and moves, from the text, refuses with ErrorJson on any reading error, and otherwise
 * wraps the JSON the advice layer wrote in an {"ok":true,...} object. PageReview holds at most one
 * GameReview. Step and Result answer with an error until Start has made one, and Step decides a
 * single position per call, so the page can show progress between calls.
 */
#include "web/advice_requests.h"

#include <algorithm>

#include "advice/advice_json.h"
#include "advice/advisor.h"
#include "advice/game_review.h"
#include "advice/threat_marks.h"
#include "game/json_writer.h"
#include "protocol/engine_options.h"
#include "search/search_settings.h"
#include "web/error_json.h"
#include "web/web_requests.h"

namespace quintet {
namespace {

/// {"ok":true,"<key>":<json>}: an answer around JSON that the advice layer wrote.
std::string Answer(std::string_view key, const std::string& json) {
  // The key is written by JsonString, while json goes in as it stands, so it must already be valid
  // JSON.
  return R"({"ok":true,)" + JsonString(key) + ":" + json + "}";
}

// The object is left open: Step closes it with "}" and Result first appends its review, giving for
// example {"ok":true,"done":2,"steps":9}.
std::string ProgressJson(const GameReview& review) {
  return R"({"ok":true,"done":)" + std::to_string(review.StepsDone()) + R"(,"steps":)" + std::to_string(review.Steps());
}

}  // namespace

std::optional<AdviceRequest> ReadAdviceRequest(std::string_view text, std::string& error) {
  AdviceRequest request;
  // Any key other than depth or moves refuses the whole request; a repeated key overwrites the
  // value read before it.
  for (const auto& [key, value] : RequestFields(text)) {
    if (key == "depth") {
      const std::optional<int32_t> depth = ReadOddLevel(value);
      if (!depth) {
        error = "the depth is an odd number from 1 to " + std::to_string(kMaxSearchDepth);
        return std::nullopt;
      }
      request.depth = *depth;
    } else if (key == "moves") {
      const std::optional<Referee> game = ReadGame(value, error);
      if (!game) return std::nullopt;
      request.moves = game->Moves();
    } else {
      error = "unknown request line: " + std::string(key);
      return std::nullopt;
    }
  }
  // Depth starts at 0, and a depth line only sets it through ReadOddLevel, so 0 means no depth
  // line was given; a missing moves line leaves an empty game.
  if (request.depth == 0) {
    error = "advice needs the depth of its search";
    return std::nullopt;
  }
  return request;
}

std::string GameWordsRequest(std::string_view text) {
  std::string error;
  const std::optional<Referee> game = ReadGame(text, error);
  if (!game) return ErrorJson(error);
  return Answer("words", GameWordsJson(game->Moves()));
}

std::string ThreatMarksRequest(std::string_view text) {
  std::string error;
  const std::optional<Referee> game = ReadGame(text, error);
  if (!game) return ErrorJson(error);
  return Answer("marks", ThreatMarksJson(ThreatMarks(game->Moves())));
}

std::string HintRequest(std::string_view text) {
  std::string error;
  const std::optional<AdviceRequest> request = ReadAdviceRequest(text, error);
  if (!request) return ErrorJson(error);
  AdviceSettings settings;
  settings.depth = request->depth;
  return Answer("hint", AdviceJson(Hint(request->moves, settings)));
}

PageReview::PageReview() = default;
PageReview::~PageReview() = default;

std::string PageReview::Start(std::string_view text) {
  std::string error;
  std::optional<AdviceRequest> request = ReadAdviceRequest(text, error);
  if (!request) return ErrorJson(error);
  // The old review's table goes before the new one's is taken: the page's memory holds one.
  review_.reset();
  // A review searches at the engine's own depth at least, whatever the page's opponent plays at.
  AdviceSettings settings;
  // A requested depth below kSearchDepth is raised to it.
  settings.depth = std::max(request->depth, kSearchDepth);
  review_ = std::make_unique<GameReview>(std::move(request->moves), settings);
  return R"({"ok":true,"steps":)" + std::to_string(review_->Steps()) + "}";
}

std::string PageReview::Step() {
  if (!review_) return ErrorJson("no review has been started");
  // A finished review is not stepped again, so further calls keep answering the final counts.
  if (!review_->Done()) review_->Step();
  return ProgressJson(*review_) + "}";
}

std::string PageReview::Result() const {
  if (!review_) return ErrorJson("no review has been started");
  // Allowed at any point after Start; it reports the positions decided so far.
  return ProgressJson(*review_) + R"(,"review":)" + ReviewJson(review_->Result()) + "}";
}

}  // namespace quintet
