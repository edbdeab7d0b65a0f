#pragma once

// Reads arbitrary bytes as a .psq record and checks what quintet-play relies on: a refusal names its
// line (or the size), and an accepted record can be played move by move, shows no control characters
// in its names, and is written back and read again unchanged. The same bytes, halved, are then two
// players' names: whatever they are, the record written with them reads back as the same game, its
// names as RecordableName holds them. The same bytes are read as SGF too, and each game that reader
// gives must be a game. Shared by the libFuzzer target and the seed replay test.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_record.h"
#include "game/referee.h"
#include "game/sgf_record.h"

namespace quintet::fuzz {

/// The first broken promise of a record written with the two names, or an empty string.
inline std::string CheckNames(std::string_view black, std::string_view white) {
  const GameRecord record{{{{9, 9}, 0}, {{10, 10}, 7}}, std::string(black), std::string(white)};
  std::string error;
  const std::optional<GameRecord> read = ReadPsq(WritePsq(record), error);
  if (!read) return "a record written with any names is refused: " + error;
  if (read->moves != record.moves) return "the names changed the moves read back";
  if (read->black_name != RecordableName(black) || read->white_name != RecordableName(white)) {
    return "a name reads back other than RecordableName holds it";
  }
  for (const std::string* name : {&read->black_name, &read->white_name}) {
    if (RecordableName(*name) != *name) return "a name as held would be changed again";
    if (HasControlCharacters(*name)) return "a name is held with control characters";
  }
  return "";
}

/// The first broken promise, or an empty string.
inline std::string CheckRecord(std::string_view bytes) {
  if (std::string names = CheckNames(bytes.substr(0, bytes.size() / 2), bytes.substr(bytes.size() / 2));
      !names.empty()) {
    return names;
  }
  std::string error;
  const std::optional<GameRecord> record = ReadPsq(bytes, error);
  if (!record) {
    if (error.rfind("line ", 0) == 0 || error.rfind("larger than ", 0) == 0) return "";
    return "refused without naming the line: \"" + error + "\"";
  }
  Referee referee;
  for (const RecordedMove& move : record->moves) {
    if (referee.Result() != GameResult::kGoesOn) return "a move after the end was accepted";
    if (!referee.IsFree(move.square)) return "a taken or off-board square was accepted";
    if (move.milliseconds < 0) return "a negative time was accepted";
    referee.Play(move.square);
  }
  for (const std::string* name : {&record->black_name, &record->white_name}) {
    if (HasControlCharacters(*name)) return "a name with control characters was accepted";
  }
  std::string again_error;
  const std::optional<GameRecord> again = ReadPsq(WritePsq(*record), again_error);
  if (!again) return "the record as written is refused: " + again_error;
  if (*again != *record) return "the record as written reads back differently";
  return "";
}

/// The first broken promise of the SGF reader on the bytes, or an empty string: a refusal names its line
/// (or the size), and so does each game it could not read, which holds nothing else; some game reads; each
/// game it gives can be played from black's first move, its opening leads it, and its names and words can
/// be shown.
inline std::string CheckSgf(std::string_view bytes) {
  std::string error;
  const std::optional<std::vector<FileGame>> games = ReadSgf(bytes, error);
  if (!games) {
    if (error.rfind("line ", 0) == 0 || error.rfind("larger than ", 0) == 0) return "";
    return "SGF refused without naming the line: \"" + error + "\"";
  }
  if (games->empty() || games->size() > kMaxGamesPerFile) return "an SGF file with no game or too many was accepted";
  bool any_read = false;
  for (const FileGame& game : *games) {
    if (!game.fault.empty()) {
      if (game.fault.rfind("line ", 0) != 0)
        return "an SGF game refused without naming the line: \"" + game.fault + "\"";
      if (!game.record.moves.empty() || game.opening_moves != 0) return "an SGF game refused with its moves";
      continue;
    }
    any_read = true;
    std::vector<ProtocolSquare> squares;
    for (const RecordedMove& move : game.record.moves) {
      if (move.milliseconds < 0) return "an SGF move with a negative time was accepted";
      squares.push_back(move.square);
    }
    std::string game_error;
    if (!PlayedGame(squares, game_error)) return "an SGF game that cannot be played was accepted: " + game_error;
    if (game.opening_moves > squares.size()) return "an SGF opening longer than its game";
    for (const std::string* name : {&game.record.black_name, &game.record.white_name}) {
      if (RecordableName(*name) != *name) return "an SGF name is not held as RecordableName holds it";
    }
    for (const std::string* words : {&game.result, &game.ending}) {
      if (HasControlCharacters(*words)) return "an SGF result with control characters was accepted";
    }
  }
  if (!any_read) return "an SGF file whose every game was refused was accepted";
  return "";
}

}  // namespace quintet::fuzz
