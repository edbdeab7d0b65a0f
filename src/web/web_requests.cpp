/*
 * Turns the page's text requests into checked values and JSON replies. The local helpers Words,
 * Lines and ReadNumbers split text. ReadSquareList and RequestFields build on those helpers, and
 * ReadGame, ReadDecideRequest and the exports build on them in turn. Readers report failure as an
 * empty optional and write the reason into the caller's error string. Each export takes the
 * request text and returns JSON: ErrorJson's object when reading fails, otherwise an object that
 * opens with "ok":true.
 */
#include "web/web_requests.h"

#include "core/plain_number.h"
#include "game/game_record.h"
#include "game/json_writer.h"
#include "protocol/engine_options.h"
#include "search/search_context.h"
#include "search/search_settings.h"
#include "web/decision_json.h"
#include "web/error_json.h"

namespace quintet {
namespace {

/// The text split at blanks, tabs and line ends.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    // Leading separators are skipped; when only separators remain, npos ends the loop, so trailing
    // blanks add no empty word.
    const size_t start = text.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    // For the last word find_first_of gives npos, and min clamps it to the size. Example: "1,2
    // 3,4" gives start 0, end 3 ("1,2"), then start 5, end 8 ("3,4").
    const size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

/// The text's lines, split at CR, LF or CR LF; a last line end adds no empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // For the last line, which has no line end, find_first_of gives npos, and min clamps it so the
    // whole rest is taken.
    const size_t end = std::min(text.find_first_of("\r\n"), text.size());
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end);
    // One separator is dropped after each line, or two for CR LF. So "a\r\nb\n" gives "a","b",
    // while "a\n\nb" gives "a","","b" because the middle empty line is kept.
    if (text.starts_with("\r\n")) {
      text.remove_prefix(2);
    } else if (!text.empty()) {
      text.remove_prefix(1);
    }
  }
  return lines;
}

/// The fields of "a,b" or "a,b,c" as numbers; nothing unless there are exactly `count` of them.
std::optional<std::vector<int32_t>> ReadNumbers(std::string_view text, size_t count) {
  std::vector<int32_t> numbers;
  while (true) {
    const size_t comma = text.find(',');
    // The last field has no comma, and substr(0, npos) takes the rest of the text. Any field
    // PlainNumber rejects ends the read at once.
    const std::optional<int32_t> number = PlainNumber(text.substr(0, comma));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // The count is checked only after every field is read, so "1,2,3" fails for a count of 2 even
  // though its first two fields are numbers.
  if (numbers.size() != count) return std::nullopt;
  return numbers;
}

}  // namespace

std::optional<std::vector<ProtocolSquare>> ReadSquareList(std::string_view text, std::string& error) {
  std::vector<ProtocolSquare> squares;
  for (const std::string_view word : Words(text)) {
    // The limit is checked before each new word is read. Exactly kMostRequestMoves squares pass;
    // the word after them fails.
    if (squares.size() == kMostRequestMoves) {
      error = "more moves than the board has squares";
      return std::nullopt;
    }
    const std::optional<std::vector<int32_t>> numbers = ReadNumbers(word, 2);
    if (!numbers) {
      // The move is numbered from 1: the failing word's position, one past the squares already
      // read.
      error = "move " + std::to_string(squares.size() + 1) + ": not a square x,y";
      return std::nullopt;
    }
    // Only the number format is checked here; whether the square lies on the board is left to
    // whoever plays the moves.
    squares.push_back({(*numbers)[0], (*numbers)[1]});
  }
  return squares;
}

std::optional<Referee> ReadGame(std::string_view text, std::string& error) {
  const std::optional<std::vector<ProtocolSquare>> moves = ReadSquareList(text, error);
  if (!moves) return std::nullopt;
  // The error string is shared, so a failure in either step leaves its message in the caller's
  // error.
  return PlayedGame(*moves, error);
}

std::vector<RequestField> RequestFields(std::string_view text) {
  std::vector<RequestField> fields;
  for (const std::string_view line : Lines(text)) {
    // Empty lines are dropped, so blank lines may stand between fields.
    if (line.empty()) continue;
    // Only the first single space splits a line, and tabs do not. "moves 1,2 3,4" gives key
    // "moves" and value "1,2 3,4".
    const size_t blank = line.find(' ');
    fields.push_back(
        {line.substr(0, blank), blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1)});
  }
  return fields;
}

std::optional<DecideRequest> ReadDecideRequest(std::string_view text, std::string& error) {
  DecideRequest request;
  bool has_depth = false;
  bool has_turn = false;
  // Keys may repeat, and each later line overwrites the earlier. A later max_depth clears strong;
  // a later strong keeps max_depth but sets strong. Without a moves line the list stays empty.
  for (const auto& [key, value] : RequestFields(text)) {
    if (key == "max_depth") {
      const std::optional<int32_t> depth = ReadOddLevel(value);
      if (!depth) {
        error = "the level's depth is an odd number from 1 to " + std::to_string(kMaxSearchDepth);
        return std::nullopt;
      }
      request.max_depth = *depth;
      request.strong = false;
      has_depth = true;
    } else if (key == "strong") {
      // The value must be exactly "1"; an empty value or any other text is refused.
      if (value != "1") {
        error = "strong takes 1";
        return std::nullopt;
      }
      request.strong = true;
      has_depth = true;
    } else if (key == "timeout_turn") {
      const std::optional<int32_t> turn = PlainNumber(value);
      // Only the upper bound is checked here; the lower bound rests on what PlainNumber accepts.
      if (!turn || *turn > kMostTurnMilliseconds) {
        error = "the time per move is a number of milliseconds up to " + std::to_string(kMostTurnMilliseconds);
        return std::nullopt;
      }
      request.turn_milliseconds = *turn;
      has_turn = true;
    } else if (key == "moves") {
      std::optional<std::vector<ProtocolSquare>> moves = ReadSquareList(value, error);
      if (!moves) return std::nullopt;
      request.moves = std::move(*moves);
    } else {
      error = "unknown request line: " + std::string(key);
      return std::nullopt;
    }
  }
  // A level and a time are both required; the moves are optional.
  if (!has_depth || !has_turn) {
    error = "a decision needs the level (its depth, or Strong) and the time per move";
    return std::nullopt;
  }
  return request;
}

std::string JudgeRequest(std::string_view text) {
  std::string error;
  const std::optional<Referee> referee = ReadGame(text, error);
  if (!referee) return ErrorJson(error);
  JsonWriter json;
  json.BeginObject().Key("ok").Bool(true).Key("result");
  switch (referee->Result()) {
    case GameResult::kGoesOn: json.String("goes-on"); break;
    case GameResult::kBlackWins: json.String("black-wins"); break;
    case GameResult::kWhiteWins: json.String("white-wins"); break;
    case GameResult::kDraw: json.String("draw"); break;
  }
  json.Key("toMove");
  // toMove is null once the game is decided, and is named only while the game goes on.
  if (referee->Result() != GameResult::kGoesOn) {
    json.Null();
  } else {
    json.String(referee->ToMove() == BLACK ? "black" : "white");
  }
  json.Key("five").BeginArray();
  for (const ProtocolSquare& square : referee->WinningLine()) WriteSquare(json, square);
  json.EndArray().EndObject();
  return json.Text();
}

std::string WriteRecordRequest(std::string_view text) {
  const std::vector<std::string_view> lines = Lines(text);
  GameRecord record;
  // The first two lines are always names, even when empty; moves start on the third line.
  if (!lines.empty()) record.black_name = lines[0];
  if (lines.size() > 1) record.white_name = lines[1];
  for (size_t i = 2; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const std::optional<std::vector<int32_t>> numbers = ReadNumbers(lines[i], 3);
    // The move number counts recorded moves, so skipped empty lines do not advance it.
    const std::string move = "move " + std::to_string(record.moves.size() + 1);
    if (!numbers) return ErrorJson(move + ": not x,y,ms");
    const RecordedMove recorded{{(*numbers)[0], (*numbers)[1]}, (*numbers)[2]};
    // Only the square is checked; the milliseconds field takes any number ReadNumbers accepts.
    if (!InPlayArea(recorded.square.x + 1, recorded.square.y + 1)) return ErrorJson(move + ": off the board");
    record.moves.push_back(recorded);
  }
  JsonWriter json;
  json.BeginObject().Key("ok").Bool(true).Key("text").String(WritePsq(record)).EndObject();
  return json.Text();
}

std::string ReadRecordRequest(std::string_view text) {
  std::string error;
  const std::optional<GameRecord> record = ReadPsq(text, error);
  if (!record) return ErrorJson(error);
  JsonWriter json;
  json.BeginObject().Key("ok").Bool(true).Key("moves").BeginArray();
  for (const RecordedMove& move : record->moves) {
    json.BeginObject();
    json.Key("x").Number(move.square.x).Key("y").Number(move.square.y);
    json.Key("name").String(SquareName(move.square)).Key("ms").Number(move.milliseconds);
    json.EndObject();
  }
  json.EndArray();
  json.Key("black").String(record->black_name).Key("white").String(record->white_name).EndObject();
  return json.Text();
}

// The request text is ignored, so every call returns the same reply.
std::string ConstantsRequest(std::string_view) {
  JsonWriter json;
  json.BeginObject().Key("ok").Bool(true);
  json.Key("boardSide").Number(kBoardSide);
  // The size_t limits are converted to int64_t for the writer's Number.
  json.Key("requestMaxBytes").Number(static_cast<int64_t>(kMostRequestBytes));
  json.Key("recordMaxBytes").Number(static_cast<int64_t>(kPsqMaxBytes));
  json.Key("turnMarginMs").Number(kTurnMarginMilliseconds);
  json.Key("squareNames").BeginArray();
  // Names go row by row, with y outer and x inner, so square (x, y) sits at index y * kBoardSide +
  // x.
  for (int32_t y = 0; y < kBoardSide; ++y) {
    for (int32_t x = 0; x < kBoardSide; ++x) json.String(SquareName({x, y}));
  }
  json.EndArray().EndObject();
  return json.Text();
}

}  // namespace quintet
