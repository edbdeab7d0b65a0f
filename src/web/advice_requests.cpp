#include "web/advice_requests.h"

#include "advice/advice_json.h"
#include "advice/advisor.h"
#include "advice/game_review.h"
#include "board/plain_number.h"
#include "search/search_settings.h"
#include "web/decision_json.h"
#include "web/web_requests.h"

namespace quintet {
namespace {

/// The text's lines, split at CR or LF; empty lines are passed over by the reader.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

/// The moves of a request that must be a legal game; nothing, and the error, otherwise.
std::optional<std::vector<ProtocolSquare>> ReadGame(std::string_view text, std::string& error) {
  std::optional<std::vector<ProtocolSquare>> moves = ReadSquareList(text, error);
  if (!moves || !PlayedGame(*moves, error)) return std::nullopt;
  return moves;
}

/// {"ok":true,"<key>":<json>}: an answer around JSON that the advice layer wrote.
std::string Answer(std::string_view key, const std::string& json) {
  return R"({"ok":true,)" + JsonString(key) + ":" + json + "}";
}

std::string ProgressJson(const GameReview& review) {
  return R"({"ok":true,"done":)" + std::to_string(review.StepsDone()) + R"(,"steps":)" + std::to_string(review.Steps());
}

}  // namespace

std::optional<AdviceRequest> ReadAdviceRequest(std::string_view text, std::string& error) {
  AdviceRequest request;
  for (const std::string_view line : Lines(text)) {
    const size_t blank = line.find(' ');
    const std::string_view key = line.substr(0, blank);
    const std::string_view value = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    if (key == "depth") {
      const std::optional<int32_t> depth = PlainNumber(value);
      if (!depth || !IsOddLevel(*depth)) {
        error = "the depth is an odd number from 1 to " + std::to_string(kMaxSearchDepth);
        return std::nullopt;
      }
      request.depth = *depth;
    } else if (key == "moves") {
      std::optional<std::vector<ProtocolSquare>> moves = ReadGame(value, error);
      if (!moves) return std::nullopt;
      request.moves = std::move(*moves);
    } else if (!line.empty()) {
      error = "unknown request line: " + std::string(key);
      return std::nullopt;
    }
  }
  if (request.depth == 0) {
    error = "advice needs the depth of its search";
    return std::nullopt;
  }
  return request;
}

std::string GameWordsRequest(std::string_view text) {
  std::string error;
  const std::optional<std::vector<ProtocolSquare>> moves = ReadGame(text, error);
  if (!moves) return ErrorJson(error);
  return Answer("words", GameWordsJson(*moves));
}

std::string ThreatMarksRequest(std::string_view text) {
  std::string error;
  const std::optional<std::vector<ProtocolSquare>> moves = ReadGame(text, error);
  if (!moves) return ErrorJson(error);
  return Answer("marks", ThreatMarksJson(ThreatMarks(*moves)));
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
  AdviceSettings settings;
  settings.depth = request->depth;
  review_ = std::make_unique<GameReview>(std::move(request->moves), settings);
  return R"({"ok":true,"steps":)" + std::to_string(review_->Steps()) + "}";
}

std::string PageReview::Step() {
  if (!review_) return ErrorJson("no review has been started");
  if (!review_->Done()) review_->Step();
  return ProgressJson(*review_) + "}";
}

std::string PageReview::Result() const {
  if (!review_) return ErrorJson("no review has been started");
  return ProgressJson(*review_) + R"(,"review":)" + ReviewJson(review_->Result()) + "}";
}

}  // namespace quintet
