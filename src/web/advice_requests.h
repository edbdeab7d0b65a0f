#pragma once

// The page's advice requests (words, threat marks, hints, the review) as text, and their JSON answers.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/protocol_square.h"

namespace quintet {

class GameReview;

/// What a hint or a review is asked for: the search's depth and the game's moves.
struct AdviceRequest {
  int32_t depth = 0;
  std::vector<ProtocolSquare> moves;
};

/// Reads "depth N" (odd, 1 to kMaxSearchDepth) and "moves x,y x,y ..." lines, the moves a legal game; nothing,
/// and the error, otherwise.
std::optional<AdviceRequest> ReadAdviceRequest(std::string_view text, std::string& error);

/// The words export: a game's moves ("x,y" separated by blanks) in; {"ok":true,"words":[description, ...]}
/// out, one description per move (docs/web.md).
std::string GameWordsRequest(std::string_view text);

/// The threat marks export: a game's moves in; {"ok":true,"marks":[{"square","colour","kind"}, ...]} out.
std::string ThreatMarksRequest(std::string_view text);

/// The hint export: an advice request in; {"ok":true,"hint":{...}} out, the engine's choice for the side to
/// move, from an engine of its own with no clock.
std::string HintRequest(std::string_view text);

/// The review of one game for the page, a position per request so that the page shows its progress and can
/// stop between them. One at a time: a new start replaces the review there was.
class PageReview {
 public:
  PageReview();
  ~PageReview();
  PageReview(const PageReview&) = delete;
  PageReview& operator=(const PageReview&) = delete;

  /// An advice request in; {"ok":true,"steps":n} out, the positions to decide.
  std::string Start(std::string_view text);

  /// Decides the next position: {"ok":true,"done":k,"steps":n}; a finished review answers as it is.
  std::string Step();

  /// The moves judged so far and their summary: {"ok":true,"done":k,"steps":n,"review":{...}}.
  std::string Result() const;

 private:
  std::unique_ptr<GameReview> review_;
};

}  // namespace quintet
