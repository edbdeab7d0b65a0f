#include "strong/strong_think.h"

#include "decision/think.h"
#include "search/search_driver.h"

namespace quintet {

std::string ThinkStrong(EngineState& state, DecisionRecord& record) {
  // Until Strong's own search lands, it plays the deepest level.
  SearchSettings& settings = state.search_settings;
  const int32_t level = settings.max_depth;
  settings.max_depth = kMaxSearchDepth;
  const MoveSearch search = [&state](int32_t x, int32_t y) { return SearchBestMove(state, x, y); };
  std::string reply = Think(state, search, &record);
  settings.max_depth = level;
  return reply;
}

}  // namespace quintet
