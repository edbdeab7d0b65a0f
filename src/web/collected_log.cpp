/*
 * Folds repeats of the last kept line into one count and counts lines past most_lines_ instead of
 * keeping them; Take adds both notes.
 */
#include "web/collected_log.h"

namespace quintet {

void CollectedLog::Add(std::string_view line) {
  // repeats_ is at least 0 only after a line was kept, so lines_ is not empty here.
  if (repeats_ >= 0 && lines_.back() == line) {
    ++repeats_;
    return;
  }
  CloseRepeats();
  if (lines_.size() >= most_lines_) {
    ++left_out_;
    return;
  }
  lines_.emplace_back(line);
  repeats_ = 0;
}

std::vector<std::string> CollectedLog::Take() {
  CloseRepeats();
  if (left_out_ > 0) lines_.push_back("left out " + std::to_string(left_out_));
  left_out_ = 0;
  std::vector<std::string> taken;
  taken.swap(lines_);
  return taken;
}

void CollectedLog::CloseRepeats() {
  if (repeats_ > 0) lines_.push_back("repeated " + std::to_string(repeats_) + " more times");
  repeats_ = -1;
}

}  // namespace quintet
