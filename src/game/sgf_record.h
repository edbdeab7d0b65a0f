#pragma once

// The SGF that match managers write: games read with their players, opening moves and results.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_file.h"

namespace quintet {

/// Reads the SGF that match managers write for freestyle on 20x20 (c-gomoku-cli's, one game tree after
/// another): the players from PB and PW (as RecordableName holds them), the moves from the B and W
/// nodes (the letters a to t: column from the left, then row from the top, so "aa" is protocol square
/// 0,0 and board name a20), each move's time from a comment "123ms", and the leading moves marked
/// "opening move" as the opening. At most kGameFileMaxBytes, kMaxGamesPerFile games and kPsqMaxBytes a
/// game. A game that cannot be read (another board size or rule, setup stones, variations, a value or
/// game left open, moves that are not a game) is given with its fault instead of its record, and the
/// reading goes on with the game after it. Nothing, and "line N: reason", when no game reads, or for
/// text outside the games or too many of them.
std::optional<std::vector<FileGame>> ReadSgf(std::string_view text, std::string& error);

}  // namespace quintet
