// The engine for a web page, as exports for the page's Web Worker. Every export takes text and returns
// text (JSON) that stays valid until the next call; the worker copies it out at once. What each export
// does lives in the files beside this one, which build natively and have their tests; docs/web.md
// describes the JSON. A new export is one line here, one in cmake/web.cmake and one in the worker.
//
// The page has no threads to give: the search pool has the calling thread alone, which searches every
// root in turn, and no worker is ever started.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/worker_launcher.h"
#include "web/advice_requests.h"
#include "web/error_json.h"
#include "web/page_engine.h"
#include "web/web_requests.h"

namespace {

constexpr size_t kTableBytes = size_t{32} << 20;  // memory is the page's, and a phone's
// The module's whole memory, which never grows (cmake/web.cmake): Strong, which keeps a table of its own instead
// of the levels', sizes itself to leave room in it for the rest of the module.
constexpr size_t kModuleBytes = size_t{64} << 20;

/// The engine of the page, made at the first decision and kept for the worker's life.
quintet::PageEngine& Engine() {
  static quintet::SystemClock clock;
  static quintet::SeededRandom random;
  static quintet::InlineLauncher workers;
  static quintet::PageEngine engine(clock, random, workers, kTableBytes, kModuleBytes);
  return engine;
}

/// The review of the page's advice engine: one at a time, its table taken at the start.
quintet::PageReview& Review() {
  static quintet::PageReview review;
  return review;
}

/// Runs one export: bounds its text and keeps the answer until the next call.
template <typename Handler>
const char* Exported(const char* text, Handler handle) {
  static std::string answer;
  const std::string_view input = text == nullptr ? std::string_view() : std::string_view(text);
  answer = input.size() > quintet::kMostRequestBytes ? quintet::ErrorJson("the request is over 1 MB") : handle(input);
  return answer.c_str();
}

}  // namespace

extern "C" {

/// Nothing in; makes the page's engine and takes its table before the first decision asks for them, so
/// that the player's first move waits for the search alone.
EMSCRIPTEN_KEEPALIVE const char* quintet_prepare(const char* unused) {
  return Exported(unused, [](std::string_view) {
    Engine().Prepare();
    return std::string("{\"ok\":true}");
  });
}

/// The level and the game's moves in; the engine's move, its decision record and the raw lines out.
EMSCRIPTEN_KEEPALIVE const char* quintet_decide(const char* request) {
  return Exported(request, [](std::string_view text) { return Engine().DecideText(text); });
}

/// A game's moves from black's first, as "x,y" separated by blanks; its result and winning line out.
EMSCRIPTEN_KEEPALIVE const char* quintet_judge(const char* moves) { return Exported(moves, quintet::JudgeRequest); }

/// Black's name, white's name, then "x,y,ms" lines in; the .psq text out.
EMSCRIPTEN_KEEPALIVE const char* quintet_write_record(const char* record) {
  return Exported(record, quintet::WriteRecordRequest);
}

/// The .psq text in; the moves and names out, or the error naming the line.
EMSCRIPTEN_KEEPALIVE const char* quintet_read_record(const char* text) {
  return Exported(text, quintet::ReadRecordRequest);
}

/// Nothing in; the board's side, the longest request, the largest record, the turn's margin and every
/// square's name out.
EMSCRIPTEN_KEEPALIVE const char* quintet_constants(const char* unused) {
  return Exported(unused, quintet::ConstantsRequest);
}

/// A game's moves in; what each move did, in a player's words, out.
EMSCRIPTEN_KEEPALIVE const char* quintet_game_words(const char* moves) {
  return Exported(moves, quintet::GameWordsRequest);
}

/// A game's moves in; the squares where a side would complete five or make an open four out.
EMSCRIPTEN_KEEPALIVE const char* quintet_threat_marks(const char* moves) {
  return Exported(moves, quintet::ThreatMarksRequest);
}

/// "depth N" and the game's moves in; the engine's choice for the side to move, with its words, out.
EMSCRIPTEN_KEEPALIVE const char* quintet_hint(const char* request) { return Exported(request, quintet::HintRequest); }

/// "depth N" and the game's moves in; the positions the review will decide out. Replaces any review.
EMSCRIPTEN_KEEPALIVE const char* quintet_review_start(const char* request) {
  return Exported(request, [](std::string_view text) { return Review().Start(text); });
}

/// Nothing in; decides one more position of the review and answers how far it is.
EMSCRIPTEN_KEEPALIVE const char* quintet_review_step(const char* unused) {
  return Exported(unused, [](std::string_view) { return Review().Step(); });
}

/// Nothing in; the moves reviewed so far, with their verdicts, scores and turning points, out.
EMSCRIPTEN_KEEPALIVE const char* quintet_review_result(const char* unused) {
  return Exported(unused, [](std::string_view) { return Review().Result(); });
}

}  // extern "C"
