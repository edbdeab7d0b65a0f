#pragma once

// The page's requests as text and their checks: games, levels and turn times.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/protocol_square.h"
#include "game/referee.h"

namespace quintet {

/// The longest text an export takes: a whole game is a few kilobytes, a record at most kPsqMaxBytes.
inline constexpr size_t kMostRequestBytes = size_t{1} << 20;

/// The most moves a request may list: one past a full board, so that a full board's game is judged.
inline constexpr size_t kMostRequestMoves = kBoardSide * kBoardSide + 1;

/// Reads "x,y" squares (protocol coordinates, digits only) separated by blanks or line ends; nothing, and
/// the error naming the move, on a malformed one or past kMostRequestMoves.
std::optional<std::vector<ProtocolSquare>> ReadSquareList(std::string_view text, std::string& error);

/// The moves of a request that must be a game, read as ReadSquareList reads them and played from black's first;
/// nothing, and the error naming the move, otherwise.
std::optional<Referee> ReadGame(std::string_view text, std::string& error);

/// One "key value" line of a request: the key up to the line's first blank, the value after it (empty when the
/// line has no blank).
struct RequestField {
  std::string_view key;
  std::string_view value;
};

/// The request's non-empty lines (split at CR, LF or CR LF), each cut at its first blank.
std::vector<RequestField> RequestFields(std::string_view text);

/// One decision asked for: the level and the game so far.
struct DecideRequest {
  int32_t max_depth = 0;
  int32_t turn_milliseconds = 0;
  std::vector<ProtocolSquare> moves;
  bool strong = false;  // Strong plays instead of the level
};

/// The longest turn a request may ask for (an hour).
inline constexpr int32_t kMostTurnMilliseconds = 3600000;

/// Reads "max_depth N" or "strong 1" (the last of them given wins), "timeout_turn MS" and "moves x,y x,y ..."
/// lines (a level and the time required, N odd
/// from 1 to kMaxSearchDepth); nothing, and the error, for anything else.
std::optional<DecideRequest> ReadDecideRequest(std::string_view text, std::string& error);

/// The judge export: moves as ReadSquareList reads them in; {"ok":true,"result":...,"toMove":...,"five":[...]}
/// out.
std::string JudgeRequest(std::string_view text);

/// The record-writing export: black's name's line, white's name's line, then "x,y,ms" lines in; the .psq
/// text out as {"ok":true,"text":...}.
std::string WriteRecordRequest(std::string_view text);

/// The record-reading export: the .psq text in; {"ok":true,"moves":[...],"black":...,"white":...} out.
std::string ReadRecordRequest(std::string_view text);

/// The constants export: the board's side, the longest request, the largest record, the turn's margin and
/// every square's name.
std::string ConstantsRequest(std::string_view text);

}  // namespace quintet
