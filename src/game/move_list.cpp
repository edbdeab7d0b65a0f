/*
 * Turns blank-separated words into squares, then replays them with the referee, so the result is
 * only returned when it forms a legal game.
 */
#include "game/move_list.h"

#include "game/referee.h"

namespace quintet {

std::optional<std::vector<ProtocolSquare>> ParseMoveList(std::string_view text, std::string& error) {
  std::vector<ProtocolSquare> moves;
  size_t at = 0;
  // Spaces, tabs and line ends all count as separators. Text that is empty or all blanks gives an
  // empty list, which PlayedGame accepts.
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r') {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r') ++end;
    const std::optional<ProtocolSquare> square = ParseTypedSquare(text.substr(at, end - at));
    if (!square) {
      // The message numbers the word from 1, counting only squares already read.
      error = "move " + std::to_string(moves.size() + 1) + ": no square";
      return std::nullopt;
    }
    moves.push_back(*square);
    at = end;
  }
  // PlayedGame fills error itself, for example "move 2: off the board".
  if (!PlayedGame(moves, error)) return std::nullopt;
  return moves;
}

}  // namespace quintet
