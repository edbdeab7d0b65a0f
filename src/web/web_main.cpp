// The engine for a web page: the same command loop as the console engine, fed with the page's lines
// from a Web Worker, plus the referee and the game records. Every export takes text and returns text
// (JSON, or a record) that stays valid until the next call; the worker copies it out at once.
//
// The page has no threads to give: the search pool has the calling thread alone, which searches every
// root in turn, and no worker is ever started.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "decision/think.h"
#include "game/game_record.h"
#include "game/referee.h"
#include "platform/clock.h"
#include "platform/line_io.h"
#include "platform/random_source.h"
#include "platform/worker_launcher.h"
#include "protocol/command_loop.h"
#include "search/engine_state.h"
#include "search/search_driver.h"

namespace {

using quintet::ProtocolSquare;

constexpr size_t kMostInputBytes = size_t{1} << 20;  // one call's text: a whole game is a few kilobytes
constexpr size_t kMostLogMessages = 20000;           // kept per call; a timed-out search repeats itself
constexpr size_t kTableBytes = size_t{32} << 20;     // memory is the page's, and a phone's
constexpr int32_t kSearchThreads = 1;                // the calling thread alone: a page has no threads
constexpr int32_t kMostJudgedMoves = quintet::kBoardSide * quintet::kBoardSide + 1;  // one past a full board

// ---- JSON text -------------------------------------------------------------------------------------

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\u00";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

void AppendJsonStrings(std::string& out, const std::vector<std::string>& texts, size_t first, size_t last) {
  out.push_back('[');
  for (size_t i = first; i < last; ++i) {
    if (i > first) out.push_back(',');
    AppendJsonString(out, texts[i]);
  }
  out.push_back(']');
}

void AppendSquare(std::string& out, ProtocolSquare square) {
  out += "{\"x\":" + std::to_string(square.x) + ",\"y\":" + std::to_string(square.y) + "}";
}

std::string ErrorJson(std::string_view error) {
  std::string out = "{\"ok\":false,\"error\":";
  AppendJsonString(out, error);
  out += "}";
  return out;
}

// ---- The engine ------------------------------------------------------------------------------------

/// The replies of one call, in order.
class CollectedOutput final : public quintet::LineOutput {
 public:
  void WriteLine(std::string_view text) override { lines.emplace_back(text); }
  std::vector<std::string> lines;
};

/// The log hook's messages of one call. A search that runs out of time says so at every node it leaves,
/// so a message that repeats the one before is counted, not kept again; past the limit, only counted.
class CollectedLog {
 public:
  void Add(std::string_view message) {
    if (!messages_.empty() && repeats_ >= 0 && messages_.back() == message) {
      ++repeats_;
      return;
    }
    CloseRepeats();
    if (messages_.size() >= kMostLogMessages) {
      ++left_out_;
      repeats_ = -1;
      return;
    }
    messages_.emplace_back(message);
    repeats_ = 0;
  }

  /// How many messages are kept so far; a repeated one is followed by "repeated N more times".
  size_t Count() {
    CloseRepeats();
    return messages_.size();
  }

  /// Takes every message out, with a last note of any left out.
  std::vector<std::string> Take() {
    CloseRepeats();
    if (left_out_ > 0) messages_.push_back("left out " + std::to_string(left_out_));
    left_out_ = 0;
    repeats_ = -1;
    std::vector<std::string> taken;
    taken.swap(messages_);
    return taken;
  }

 private:
  void CloseRepeats() {
    if (repeats_ > 0) messages_.push_back("repeated " + std::to_string(repeats_) + " more times");
    repeats_ = -1;
  }

  std::vector<std::string> messages_;
  int64_t repeats_ = -1;  // -1 once the last message may not be counted again
  int64_t left_out_ = 0;
};

/// Where one input line began: what had been written and logged before it.
struct LineMark {
  std::string line;
  size_t first_reply;
  size_t first_message;
};

/// The page's lines as the loop's input, split as the console splits them (CR, LF or CR LF); notes where
/// each line's replies and messages begin, as the loop reads a line only once the one before is done.
class MarkedInput final : public quintet::LineInput {
 public:
  MarkedInput(std::string_view text, const CollectedOutput& output, CollectedLog& log)
      : stream_(std::string(text)), lines_(stream_), output_(output), log_(log) {}

  std::optional<std::string> ReadLine() override {
    std::optional<std::string> line = lines_.ReadLine();
    if (line) {
      marks.push_back({*line, output_.lines.size(), log_.Count()});
    } else {
      ended = true;
    }
    return line;
  }

  std::vector<LineMark> marks;
  bool ended = false;

 private:
  std::istringstream stream_;
  quintet::StreamLineInput lines_;
  const CollectedOutput& output_;
  CollectedLog& log_;
};

/// True for a line whose reply is the engine's move.
bool AsksForMove(std::string_view line) {
  const std::string_view first_four = line.substr(0, 4);
  return first_four == "BEGI" || first_four == "TURN" || first_four == "DONE";
}

/// The engine of the page, made at the first call and kept for the page's life.
struct WebEngine {
  quintet::SystemClock clock;
  quintet::SeededRandom random;
  quintet::InlineLauncher workers;
  quintet::EngineState state{clock, random, workers, kTableBytes, kSearchThreads};
  CollectedLog log;
  quintet::MoveSearch search = [this](int32_t x, int32_t y) { return quintet::SearchBestMove(state, x, y); };
  std::optional<quintet::CommandLoop> loop;
  CollectedOutput output;

  WebEngine() {
    state.log.Attach([this](std::string_view message) { log.Add(message); });
    quintet::StartEngine(state);
    loop.emplace(state, output, [this] { return quintet::Think(state, search, &state.last_decision); });
    log.Take();  // "started" belongs to no call
  }

  /// Handles the lines; the reply is {"replies":[...],"log":[...],"decision":null or {...}}, where the
  /// decision holds the line, the reply and the messages of the last line answered with a move.
  std::string Send(std::string_view text) {
    output.lines.clear();
    MarkedInput input(text, output, log);
    // END would end a console engine; a page's engine lives as long as the page, so lines after it
    // are handled as well.
    while (!input.ended) loop->Run(input);
    const size_t message_count = log.Count();
    std::vector<std::string> messages = log.Take();

    std::string out = "{\"replies\":";
    AppendJsonStrings(out, output.lines, 0, output.lines.size());
    out += ",\"log\":";
    AppendJsonStrings(out, messages, 0, messages.size());
    out += ",\"decision\":";
    std::string decision = "null";
    for (size_t i = 0; i < input.marks.size(); ++i) {
      const LineMark& mark = input.marks[i];
      const size_t end_reply = i + 1 < input.marks.size() ? input.marks[i + 1].first_reply : output.lines.size();
      const size_t end_message = i + 1 < input.marks.size() ? input.marks[i + 1].first_message : message_count;
      if (!AsksForMove(mark.line) || end_reply != mark.first_reply + 1) continue;
      decision = "{\"line\":";
      AppendJsonString(decision, mark.line);
      decision += ",\"reply\":";
      AppendJsonString(decision, output.lines[mark.first_reply]);
      decision += ",\"log\":";
      AppendJsonStrings(decision, messages, mark.first_message, end_message);
      decision += "}";
    }
    out += decision;
    out += "}";
    return out;
  }
};

WebEngine& Engine() {
  static WebEngine engine;
  return engine;
}

// ---- Referee and records ---------------------------------------------------------------------------

/// Reads "x,y" squares separated by blanks or line ends; nothing on a malformed one.
std::optional<std::vector<ProtocolSquare>> ReadSquares(std::string_view text, std::string& error) {
  std::vector<ProtocolSquare> squares;
  std::istringstream in{std::string(text)};
  std::string word;
  while (in >> word) {
    int32_t x = 0;
    int32_t y = 0;
    char comma = 0;
    std::istringstream field(word);
    if (!(field >> x >> comma >> y) || comma != ',' || field.peek() != std::char_traits<char>::eof()) {
      error = "move " + std::to_string(squares.size() + 1) + ": not a square x,y";
      return std::nullopt;
    }
    squares.push_back({x, y});
    if (static_cast<int32_t>(squares.size()) > kMostJudgedMoves) {
      error = "more moves than the board has squares";
      return std::nullopt;
    }
  }
  return squares;
}

std::string Judge(std::string_view text) {
  std::string error;
  const auto moves = ReadSquares(text, error);
  if (!moves) return ErrorJson(error);
  quintet::Referee referee;
  for (size_t i = 0; i < moves->size(); ++i) {
    const ProtocolSquare square = (*moves)[i];
    const std::string move = "move " + std::to_string(i + 1) + " (" + quintet::SquareText(square.x, square.y) + "): ";
    if (referee.Result() != quintet::GameResult::kGoesOn) return ErrorJson(move + "the game has ended");
    if (square.x < 0 || square.x >= quintet::kBoardSide || square.y < 0 || square.y >= quintet::kBoardSide) {
      return ErrorJson(move + "off the board");
    }
    if (!referee.IsFree(square)) return ErrorJson(move + "the square is taken");
    referee.Play(square);
  }
  std::string out = "{\"ok\":true,\"result\":";
  switch (referee.Result()) {
    case quintet::GameResult::kGoesOn: out += "\"goes-on\""; break;
    case quintet::GameResult::kBlackWins: out += "\"black-wins\""; break;
    case quintet::GameResult::kWhiteWins: out += "\"white-wins\""; break;
    case quintet::GameResult::kDraw: out += "\"draw\""; break;
  }
  out += ",\"five\":[";
  const std::vector<ProtocolSquare> line = referee.WinningLine();
  for (size_t i = 0; i < line.size(); ++i) {
    if (i > 0) out.push_back(',');
    AppendSquare(out, line[i]);
  }
  out += "]}";
  return out;
}

/// The record comes as its black name's line, its white name's line, then "x,y,ms" per move.
std::string WriteRecord(std::string_view text) {
  std::istringstream in{std::string(text)};
  quintet::GameRecord record;
  std::getline(in, record.black_name);
  std::getline(in, record.white_name);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream field(line);
    quintet::RecordedMove move;
    char comma1 = 0;
    char comma2 = 0;
    if (!(field >> move.square.x >> comma1 >> move.square.y >> comma2 >> move.milliseconds) || comma1 != ',' ||
        comma2 != ',') {
      return ErrorJson("move " + std::to_string(record.moves.size() + 1) + ": not x,y,ms");
    }
    record.moves.push_back(move);
  }
  std::string out = "{\"ok\":true,\"text\":";
  AppendJsonString(out, quintet::WritePsq(record));
  out += "}";
  return out;
}

std::string ReadRecord(std::string_view text) {
  std::string error;
  const std::optional<quintet::GameRecord> record = quintet::ReadPsq(text, error);
  if (!record) return ErrorJson(error);
  std::string out = "{\"ok\":true,\"moves\":[";
  for (size_t i = 0; i < record->moves.size(); ++i) {
    const quintet::RecordedMove& move = record->moves[i];
    if (i > 0) out.push_back(',');
    out += "{\"x\":" + std::to_string(move.square.x) + ",\"y\":" + std::to_string(move.square.y) +
           ",\"ms\":" + std::to_string(move.milliseconds) + "}";
  }
  out += "],\"black\":";
  AppendJsonString(out, record->black_name);
  out += ",\"white\":";
  AppendJsonString(out, record->white_name);
  out += "}";
  return out;
}

/// Runs one export: bounds its text and keeps the answer until the next call.
template <typename Handler>
const char* Answer(const char* text, Handler handle) {
  static std::string answer;
  const std::string_view input = text == nullptr ? std::string_view() : std::string_view(text);
  answer = input.size() > kMostInputBytes ? ErrorJson("input over 1 MB") : handle(input);
  return answer.c_str();
}

}  // namespace

extern "C" {

/// Protocol lines (CR, LF or CR LF between them) in; the replies, the log and the last decision out.
EMSCRIPTEN_KEEPALIVE const char* quintet_send(const char* lines) {
  return Answer(lines, [](std::string_view text) { return Engine().Send(text); });
}

/// A game's moves from black's first, as "x,y" separated by blanks; its result and winning line out.
EMSCRIPTEN_KEEPALIVE const char* quintet_judge(const char* moves) { return Answer(moves, Judge); }

/// Black's name, white's name, then "x,y,ms" lines in; the .psq text out.
EMSCRIPTEN_KEEPALIVE const char* quintet_write_record(const char* record) { return Answer(record, WriteRecord); }

/// The .psq text in; the moves and names out, or the error naming the line.
EMSCRIPTEN_KEEPALIVE const char* quintet_read_record(const char* text) { return Answer(text, ReadRecord); }

}  // extern "C"
