#pragma once

// quintet-review: reads a file of games and prints each game's review as text or JSON.

#include <ostream>
#include <string>
#include <vector>

namespace quintet {

/// quintet-review with its arguments (the program's name left out): writes the review of a .psq record, or of each game
/// of an SGF file, to out, and usage errors, a refused record and the progress line (when progress is set) to err.
/// A game of a file of several that cannot be read is named, by its number and line, with its fault, on both,
/// and the others are reviewed. Returns the exit status: 0; 1 when some game of a file of several could not
/// be read; 2 for a usage error or a record that cannot be read.
int RunReviewCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, bool progress);

}  // namespace quintet
