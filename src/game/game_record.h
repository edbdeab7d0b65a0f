#pragma once

// Games kept as .psq records: writing them, and reading those of this program and of others.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/protocol_square.h"

namespace quintet {

/// One move of a game record: the square and the milliseconds its player thought.
struct RecordedMove {
  ProtocolSquare square;
  int32_t milliseconds = 0;

  bool operator==(const RecordedMove&) const = default;
};

/// A game as the Gomocup tools keep it: the moves from black's first, and the two players' names.
struct GameRecord {
  std::vector<RecordedMove> moves;
  std::string black_name;
  std::string white_name;

  bool operator==(const GameRecord&) const = default;
};

/// The largest .psq file read: a full board's 400 moves take under 8 KiB.
constexpr size_t kPsqMaxBytes = 65536;

/// The record as a .psq file: "Piskvorky 20x20, 11:11, 0", one line "x,y,ms" per move with 1-based
/// coordinates, black's name, white's name (each as RecordableName) and "-1", each line ended by CR LF.
std::string WritePsq(const GameRecord& record);

/// The name as a record holds it, so that ReadPsq gives it back as it is: each control character
/// becomes '?', a name that would read as a move or as the closing "-1" (a digit, or '-' and a digit,
/// after its blanks) gets '_' in front, and one longer than 256 bytes is cut between two characters and
/// ends in "..." within the 256. Any other name is kept byte for byte.
std::string RecordableName(std::string_view name);

/// True when the text holds a control character, in ASCII or in UTF-8 (U+0080 to U+009F): a name that
/// does cannot be shown on a terminal safely.
bool HasControlCharacters(std::string_view text);

/// Reads a .psq file of at most kPsqMaxBytes: its header, then the moves ("x,y" or "x,y,ms", 1-based)
/// up to the first line that is none, then up to two names, each held as RecordableName holds it. Nothing,
/// and a message naming the line, when it is no such file or its moves cannot be played in turn (a square
/// taken twice, a move after the end).
std::optional<GameRecord> ReadPsq(std::string_view text, std::string& error);

}  // namespace quintet
