/*
 * Writes and reads Piskvorky .psq game records: a header line, one "x,y,ms" line per move with
 * coordinates counted from 1, then the black and white names and a closing "-1". WritePsq always
 * produces this shape with CRLF line ends. ReadPsq splits the text into lines, takes moves until
 * the first line that is not one, and then takes the names; coordinates are shifted between the
 * record's count from 1 and the board's count from 0.
 */
#include "play/game_record.h"

#include <charconv>

#include "board/board.h"

namespace quintet {
namespace {

constexpr std::string_view kHeader = "Piskvorky 20x20, 11:11, 0";

// A final newline adds no empty last line, because the loop ends once the text is empty;
// "a\r\nb\n" gives "a" and "b". Empty lines in the middle are kept, and a trailing CR is dropped
// from each line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// An empty line gives one empty field. A trailing comma gives an empty last field, which Number
// then rejects.
std::vector<std::string_view> SplitAtCommas(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// Spaces around the digits are allowed. An empty text, a partial parse such as "12a", or a value
// too large for int32 gives nothing; a minus sign parses here, and MoveLine rejects the result by
// range.
std::optional<int32_t> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// A move line "x,y" or "x,y,ms" with both coordinates from 1 to 20.
std::optional<RecordedMove> MoveLine(std::string_view line) {
  const std::vector<std::string_view> fields = SplitAtCommas(line);
  if (fields.size() != 2 && fields.size() != 3) return std::nullopt;
  const std::optional<int32_t> x = Number(fields[0]);
  const std::optional<int32_t> y = Number(fields[1]);
  // A move without a time is recorded with 0 ms.
  const std::optional<int32_t> ms = fields.size() == 3 ? Number(fields[2]) : std::optional<int32_t>(0);
  if (!x || !y || !ms || *x < 1 || *x > kBoardSide || *y < 1 || *y > kBoardSide) return std::nullopt;
  return RecordedMove{{*x - 1, *y - 1}, *ms};
}

}  // namespace

std::string WritePsq(const GameRecord& record) {
  std::string text(kHeader);
  text += "\r\n";
  for (const RecordedMove& move : record.moves) {
    // The board's square {7,7}, played in 1200 ms, is written as "8,8,1200".
    text += std::to_string(move.square.x + 1) + "," + std::to_string(move.square.y + 1) + "," +
            std::to_string(move.milliseconds) + "\r\n";
  }
  text += record.black_name + "\r\n" + record.white_name + "\r\n-1\r\n";
  return text;
}

std::optional<GameRecord> ReadPsq(std::string_view text, std::string& error) {
  const std::vector<std::string_view> lines = SplitLines(text);
  // Only the first 16 characters of the header are compared; the rest of that line is ignored.
  if (lines.empty() || lines[0].substr(0, 16) != "Piskvorky 20x20,") {
    error = "line 1: not a 20x20 Piskvorky record";
    return std::nullopt;
  }
  GameRecord record;
  size_t line = 1;
  for (; line < lines.size(); ++line) {
    const std::optional<RecordedMove> move = MoveLine(lines[line]);
    if (!move) break;
    record.moves.push_back(*move);
  }
  // A malformed move is an error rather than the first name: names never start with a digit.
  if (line < lines.size() && !lines[line].empty() && lines[line][0] >= '0' && lines[line][0] <= '9' &&
      lines[line] != "-1") {
    error = "line " + std::to_string(line + 1) + ": not a move: " + std::string(lines[line]);
    return std::nullopt;
  }
  // At most two name lines follow the moves, and any lines after them are ignored. Once a "-1" is
  // met, line stops advancing, so both checks see it and the missing names stay empty.
  if (line < lines.size() && lines[line] != "-1") record.black_name = lines[line++];
  if (line < lines.size() && lines[line] != "-1") record.white_name = lines[line++];
  return record;
}

}  // namespace quintet
