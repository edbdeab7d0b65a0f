#pragma once

// The page engine's log, collected for the page instead of discarded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quintet {

/// The raw lines of one request, for the page's raw-log view: what was sent, the log hook's messages and
/// the replies. A search that runs out of time says so at every node it leaves, so a line that repeats
/// the one before is counted, not kept again ("repeated N more times"); past the limit, lines are only
/// counted ("left out N").
class CollectedLog {
 public:
  explicit CollectedLog(size_t most_lines) : most_lines_(most_lines) {}

  /// Keeps the line, or counts it.
  void Add(std::string_view line);

  /// Takes every line out, with the notes of repeats and lines left out; the log starts empty again.
  std::vector<std::string> Take();

 private:
  /// Writes the count of the run of repeats that has just ended.
  void CloseRepeats();

  size_t most_lines_;
  std::vector<std::string> lines_;
  int64_t repeats_ = -1;  // -1 once the last line may not be counted again
  int64_t left_out_ = 0;
};

}  // namespace quintet
