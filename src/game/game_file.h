#pragma once

// Files of games as a face reads them: a .psq record or a match manager's SGF of one game or many.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_record.h"

namespace quintet {

/// The most games one file of games may hold.
constexpr size_t kMaxGamesPerFile = 10000;

/// The largest file of games read: room for 10,000 games of some 200 moves with their times. Each game
/// in it is held to kPsqMaxBytes as well.
constexpr size_t kGameFileMaxBytes = size_t{64} * 1024 * 1024;

/// One game of a record file: the record, how many of its first moves the match manager placed before
/// play (shown, but no player chose them, so they are not judged), the line the game starts on, and the
/// manager's result and reason as the file gives them ("B+1", "Black win by five connection"; empty
/// when it gives none, as a .psq file never does). A game of a file of several that could not be read
/// holds its fault, "line N: reason", its first line and nothing else.
struct FileGame {
  GameRecord record;
  size_t opening_moves = 0;
  size_t first_line = 1;
  std::string result;
  std::string ending;
  std::string fault;

  bool operator==(const FileGame&) const = default;
};

/// The games of a record file, told apart by content: SGF when the text starts with '(' after blanks
/// or the name ends in ".sgf", a .psq record otherwise; a UTF-8 byte-order mark before either is passed
/// over. Nothing, and the reader's "line N: reason", when the text is no such record.
std::optional<std::vector<FileGame>> ReadGames(std::string_view text, std::string_view file_name, std::string& error);

}  // namespace quintet
