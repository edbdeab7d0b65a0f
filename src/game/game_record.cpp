#include "game/game_record.h"

#include <algorithm>
#include <charconv>

#include "board/board.h"
#include "game/referee.h"
#include "game/shown_text.h"

namespace quintet {
namespace {

constexpr std::string_view kHeader = "Piskvorky 20x20, 11:11, 0";

constexpr size_t kNameLimit = 256;
constexpr std::string_view kNameCut = "...";
constexpr char kNameControl = '?';
constexpr char kNameBeforeNumber = '_';

/// The lines of a text one by one, each without its LF or CR LF, counted from 1.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    ++number_;
    return true;
  }

  size_t Number() const { return number_; }

 private:
  std::string_view rest_;
  size_t number_ = 0;
};

/// A line as a message may quote it: its first characters, nothing that could drive a terminal.
std::string Shown(std::string_view line) { return ShownText(line, kQuotedCharacters); }

/// The length of the control character the text starts with: an ASCII one, or U+0080 to U+009F in UTF-8;
/// 0 for any other start.
size_t ControlLength(std::string_view text) {
  const auto byte = static_cast<unsigned char>(text[0]);
  if (byte < ' ' || byte == 0x7f) return 1;
  const bool c1 = byte == 0xc2 && text.size() > 1 && static_cast<unsigned char>(text[1]) >= 0x80 &&
                  static_cast<unsigned char>(text[1]) < 0xa0;
  return c1 ? 2 : 0;
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

/// A line meant as a move: a number first (names never start with one), but not the closing "-1".
bool LooksLikeMove(std::string_view line) {
  const std::string text = Trimmed(line);
  if (text == "-1") return false;
  const size_t digit = !text.empty() && text[0] == '-' ? 1 : 0;
  return digit < text.size() && text[digit] >= '0' && text[digit] <= '9';
}

std::vector<std::string_view> SplitAtCommas(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

std::optional<int32_t> Number(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

/// A move line "x,y" or "x,y,ms" with both coordinates from 1 to 20 and a time of 0 or more.
std::optional<RecordedMove> MoveLine(std::string_view line) {
  const std::vector<std::string_view> fields = SplitAtCommas(line);
  if (fields.size() != 2 && fields.size() != 3) return std::nullopt;
  const std::optional<int32_t> x = Number(fields[0]);
  const std::optional<int32_t> y = Number(fields[1]);
  const std::optional<int32_t> ms = fields.size() == 3 ? Number(fields[2]) : std::optional<int32_t>(0);
  if (!x || !y || !ms || *x < 1 || *x > kBoardSide || *y < 1 || *y > kBoardSide || *ms < 0) return std::nullopt;
  return RecordedMove{{*x - 1, *y - 1}, *ms};
}

}  // namespace

bool HasControlCharacters(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (ControlLength(text.substr(i)) != 0) return true;
  }
  return false;
}

std::string RecordableName(std::string_view name) {
  std::string held;
  for (size_t i = 0; i < name.size();) {
    const size_t control = ControlLength(name.substr(i));
    held += control != 0 ? kNameControl : name[i];
    i += control != 0 ? control : 1;
  }
  if (LooksLikeMove(held) || Trimmed(held) == "-1") held.insert(held.begin(), kNameBeforeNumber);
  if (held.size() <= kNameLimit) return held;
  // Cut between characters, so that a name in UTF-8 stays readable; a byte of no character counts as one.
  size_t kept = 0;
  for (;;) {
    const size_t length = std::max<size_t>(Utf8CharacterLength(std::string_view(held).substr(kept)), 1);
    if (kept + length > kNameLimit - kNameCut.size()) break;
    kept += length;
  }
  held.resize(kept);
  return held + std::string(kNameCut);
}

std::string WritePsq(const GameRecord& record) {
  std::string text(kHeader);
  text += "\r\n";
  for (const RecordedMove& move : record.moves) {
    text += std::to_string(move.square.x + 1) + "," + std::to_string(move.square.y + 1) + "," +
            std::to_string(move.milliseconds) + "\r\n";
  }
  text += RecordableName(record.black_name) + "\r\n" + RecordableName(record.white_name) + "\r\n-1\r\n";
  return text;
}

std::optional<GameRecord> ReadPsq(std::string_view text, std::string& error) {
  if (text.size() > kPsqMaxBytes) {
    error = "larger than " + std::to_string(kPsqMaxBytes) + " bytes: not a game record";
    return std::nullopt;
  }
  Lines lines(text);
  std::string_view line;
  if (!lines.Next(line) || line.substr(0, 16) != "Piskvorky 20x20,") {
    error = "line 1: not a 20x20 .psq record";
    return std::nullopt;
  }
  const auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(lines.Number()) + ": " + what;
    return std::nullopt;
  };
  GameRecord record;
  Referee referee;
  size_t played_on[kBoardSide][kBoardSide] = {};  // the line of each square's stone
  size_t ended_on = 0;
  bool more = lines.Next(line);
  for (; more && LooksLikeMove(line); more = lines.Next(line)) {
    const std::optional<RecordedMove> move = MoveLine(line);
    if (!move) return fail("not a move: " + Shown(line));
    const ProtocolSquare square = move->square;
    const std::string name = SquareName(square);  // as the board shows it, not as the file numbers it
    if (ended_on != 0)
      return fail("the move " + name + " comes after the game ended on line " + std::to_string(ended_on));
    if (!referee.IsFree(square)) {
      return fail("the square " + name + " is taken already, on line " + std::to_string(played_on[square.x][square.y]));
    }
    played_on[square.x][square.y] = lines.Number();
    if (referee.Play(square) != GameResult::kGoesOn) ended_on = lines.Number();
    record.moves.push_back(*move);
  }
  // Up to two names; the closing "-1" and whatever follows it are passed over. A name from another program
  // may hold control characters or run past the limit: it is held as WritePsq would write it rather than
  // refused, so that no game is lost for a player's name.
  std::string* names[] = {&record.black_name, &record.white_name};
  for (std::string* name : names) {
    if (!more || Trimmed(line) == "-1") break;
    *name = RecordableName(line);
    more = lines.Next(line);
    if (more && LooksLikeMove(line)) return fail("a move after the players' names: " + Shown(line));
  }
  return record;
}

}  // namespace quintet
