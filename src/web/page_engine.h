#pragma once

// The engine of a web page: the console engine's loop and search, asked for decisions as data.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/line_io.h"
#include "platform/random_source.h"
#include "platform/worker_launcher.h"
#include "protocol/command_loop.h"
#include "search/engine_state.h"
#include "web/board_in_step.h"
#include "web/collected_log.h"
#include "web/web_requests.h"

namespace quintet {

/// One decision's answer: the move, the record of how it was decided and the raw lines of the request,
/// or the error that refused it.
struct PageDecision {
  std::string error;  // empty when the engine moved
  ProtocolSquare move;
  DecisionRecord decision;
  std::vector<std::string> log;
};

/// The decide export's JSON of an answer (docs/web.md).
std::string DecisionAnswerJson(const PageDecision& answer);

/// The engine of a web page: the console engine's command loop and search, asked for decisions as data.
/// The page hands over the game and the level; this keeps the engine's board in step (BoardInStep),
/// feeds the loop its protocol lines and answers with the move, the decision record and the raw lines.
class PageEngine {
 public:
  /// The lines one request keeps for the raw-log view; a timed-out search repeats itself.
  static constexpr size_t kMostLogLines = 20000;

  /// A page has no threads to give: the search pool has the calling thread alone. table_bytes is the levels'
  /// table; memory_limit_bytes all the memory the page's engine has (0: no limit), which Strong sizes itself by.
  PageEngine(Clock& clock, RandomSource& random, WorkerLauncher& workers, size_t table_bytes,
             size_t memory_limit_bytes = 0);

  /// Takes the search's table and readies its pool now, as the first search would before its clock starts:
  /// a page does it while the player looks at the board.
  void Prepare();

  /// The engine's move in the request's game (legal, and going on) at its level.
  PageDecision Decide(const DecideRequest& request);

  /// The decide export: a request as ReadDecideRequest reads it in; {"ok":true,"move":...,"decision":...,
  /// "log":[...]} out, or {"ok":false,"error":...}.
  std::string DecideText(std::string_view request);

 private:
  /// Writes each reply into the raw log and keeps the last one.
  class ReplyCollector final : public LineOutput {
   public:
    explicit ReplyCollector(CollectedLog& log) : log_(log) {}
    void WriteLine(std::string_view text) override;
    std::string last;

   private:
    CollectedLog& log_;
  };

  EngineState state_;
  CollectedLog log_{kMostLogLines};
  ReplyCollector replies_{log_};
  CommandLoop loop_;
  BoardInStep in_step_;
};

}  // namespace quintet
