#include "game/sgf_record.h"

#include <charconv>
#include <cstdint>

#include "board/board.h"
#include "game/referee.h"
#include "game/shown_text.h"

// What c-gomoku-cli writes with -sgf: each game is one tree holding a single line of nodes, the games
// follow one another in the order they were started, each followed by a blank line. The root node's
// properties stand on one line, the opening's moves on the next, then the played moves, eight a line:
//
//   (;FF[4]GM[4]GN[1]EV[quintet x rival]DT[2024.05.01 10:00:00]RO[1.1]RU[0]SZ[20]PB[quintet]PW[rival]
//   RE[B+1]TE[Black win by five connection]        <- on the line above in the file
//   ;B[jj]C[opening move];W[ki]C[opening move];B[kj]C[opening move]
//   ;W[kh]C[812ms];B[lj]C[1203ms];W[kg]C[640ms];B[mj]C[990ms];W[kf]C[377ms];B[nj]C[15ms])
//
// A square is two letters from 'a': the x, then the y of the protocol's "x,y", so "aa" is the top left
// corner. The opening's stones are moves from black's first, each with the comment "opening move"; a
// move played after them has its thinking time. RE is "B+1", "W+1" or "0", TE the reason in words, RU
// the rule (0 freestyle, 1 exactly five, 4 renju). Names are written as the engines give them.

namespace quintet {
namespace {

constexpr std::string_view kOpeningComment = "opening move";
constexpr std::string_view kTimeSuffix = "ms";
constexpr size_t kInfoCharacters = 100;  // of a result or a reason kept for showing

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

/// A comment that gives a move's time: a whole number of milliseconds, as in "1203ms".
bool IsTime(std::string_view comment) {
  if (!comment.ends_with(kTimeSuffix)) return false;
  comment.remove_suffix(kTimeSuffix.size());
  if (comment.starts_with('-')) comment.remove_prefix(1);
  return !comment.empty() && comment.find_first_not_of("0123456789") == std::string_view::npos;
}

/// The square of a move's value: two letters 'a' to 't', x then y.
std::optional<ProtocolSquare> SgfSquare(std::string_view value) {
  if (value.size() != 2) return std::nullopt;
  const int32_t x = value[0] - 'a';
  const int32_t y = value[1] - 'a';
  if (x < 0 || x >= kBoardSide || y < 0 || y >= kBoardSide) return std::nullopt;
  return ProtocolSquare{x, y};
}

/// What one node holds that the reader uses.
struct Node {
  std::optional<ProtocolSquare> square;
  int32_t colour = EMPTY;
  std::string move_text;  // as written, "B[jj]", for messages
  size_t move_line = 0;
  std::optional<std::string> comment;
};

class SgfReader {
 public:
  explicit SgfReader(std::string_view text) : text_(text) {}

  std::optional<std::vector<FileGame>> Read(std::string& error) {
    std::vector<FileGame> games;
    bool any_read = false;
    for (SkipBlanks(); at_ < text_.size(); SkipBlanks()) {
      if (text_[at_] != '(') {
        Fail(line_,
             text_[at_] == ')' ? std::string("a ')' that closes no game") : "not an SGF game: " + Shown(RestOfLine()));
        break;
      }
      if (games.size() == kMaxGamesPerFile) {
        Fail(line_, "more than " + std::to_string(kMaxGamesPerFile) + " games in one file");
        break;
      }
      games.emplace_back();
      if (ReadGame(games.back())) {
        any_read = true;
        continue;
      }
      // A bad game keeps its fault and nothing else, and the reading goes on after its closing ')': one
      // broken game of a match does not hide the others. A game that never closes ends the file.
      games.back() = FileGame{};
      games.back().first_line = game_line_;
      games.back().fault = error_;
      failed_ = false;
      if (!SkipGame()) break;
    }
    if (failed_) {
      error = error_;
      return std::nullopt;
    }
    if (!any_read) {
      error = games.empty() ? "line " + std::to_string(line_) + ": no game in the file" : games.front().fault;
      return std::nullopt;
    }
    return games;
  }

 private:
  static std::string Shown(std::string_view text) { return ShownText(text, kQuotedCharacters); }

  bool Fail(size_t line, const std::string& what) {
    if (!failed_) error_ = "line " + std::to_string(line) + ": " + what;
    failed_ = true;
    return false;
  }

  void SkipBlanks() {
    for (; at_ < text_.size() && IsBlank(text_[at_]); ++at_) {
      if (text_[at_] == '\n') ++line_;
    }
  }

  std::string_view RestOfLine() const {
    const std::string_view rest = text_.substr(at_);
    return rest.substr(0, rest.find('\n'));
  }

  bool GameTooLong() const { return at_ - game_start_ > kPsqMaxBytes; }

  bool FailTooLong() { return Fail(game_line_, "a game longer than " + std::to_string(kPsqMaxBytes) + " bytes"); }

  /// A value from its '[' to its ']', with the escapes taken away: a '\' keeps the next character as
  /// it is, or drops the line end it stands before.
  bool ReadValue(std::string& value) {
    const size_t opened_on = line_;
    value.clear();
    for (++at_; at_ < text_.size(); ++at_) {
      if (GameTooLong()) return FailTooLong();
      char c = text_[at_];
      if (c == ']') {
        ++at_;
        return true;
      }
      if (c == '\\' && at_ + 1 < text_.size()) {
        c = text_[++at_];
        if (c == '\n' || c == '\r') {
          if (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
          if (text_[at_] == '\n') ++line_;
          continue;
        }
      }
      if (c == '\n') ++line_;
      value += c;
    }
    return Fail(opened_on, "a value opened with '[' is never closed with ']'");
  }

  /// One property, its name and its values, into the node and the game.
  bool ReadProperty(Node& node, FileGame& game) {
    const size_t line = line_;
    const size_t name_start = at_;
    while (at_ < text_.size() && IsUpper(text_[at_])) ++at_;
    const std::string_view name = text_.substr(name_start, at_ - name_start);
    std::vector<std::string> values;
    for (SkipBlanks(); at_ < text_.size() && text_[at_] == '['; SkipBlanks()) {
      values.emplace_back();
      if (!ReadValue(values.back())) return false;
    }
    if (values.empty()) return Fail(line, "the property " + std::string(name) + " has no value");
    const std::string& value = values.front();
    if (name == "B" || name == "W") {
      const std::string written = std::string(name) + "[" + value + "]";
      if (node.colour != EMPTY) return Fail(line, "two moves in one node: " + Shown(written));
      if (values.size() > 1) return Fail(line, "a move with more than one square: " + Shown(written));
      node.square = SgfSquare(value);
      if (!node.square) return Fail(line, "not a square of the 20x20 board: " + Shown(written));
      node.colour = name == "B" ? BLACK : WHITE;
      node.move_text = written;
      node.move_line = line;
    } else if (name == "C") {
      node.comment = value;
    } else if (name == "SZ") {
      game_sized_ = true;
      if (value != "20") return Fail(line, "a board of size " + Shown(value) + "; only 20x20 games are read");
    } else if (name == "GM") {
      if (value != "4") return Fail(line, "not a Gomoku game: GM[" + Shown(value) + "]");
    } else if (name == "RU") {
      if (value != "0") return Fail(line, "a game under rule " + Shown(value) + "; only freestyle (RU[0]) is read");
    } else if (name == "AB" || name == "AW" || name == "AE") {
      return Fail(line, "setup stones (" + std::string(name) + ") are not read: a game's stones are its moves");
    } else if (name == "PB") {
      game.record.black_name = RecordableName(value);
    } else if (name == "PW") {
      game.record.white_name = RecordableName(value);
    } else if (name == "RE") {
      game.result = ShownText(value, kInfoCharacters);
    } else if (name == "TE") {
      game.ending = ShownText(value, kInfoCharacters);
    }
    return true;
  }

  /// The node's move, checked against the game so far, with its time or its mark as the opening.
  bool TakeMove(const Node& node, FileGame& game) {
    const ProtocolSquare square = *node.square;
    const std::string name = SquareName(square);
    if (node.colour != referee_.ToMove()) {
      const bool black = node.colour == BLACK;
      return Fail(node.move_line, node.move_text + " is " + (black ? "Black" : "White") + "'s move, but " +
                                      (black ? "White" : "Black") + " is to move");
    }
    if (ended_on_ != 0) {
      return Fail(node.move_line,
                  "the move " + name + " comes after the game ended on line " + std::to_string(ended_on_));
    }
    if (!referee_.IsFree(square)) {
      return Fail(node.move_line, "the square " + name + " is taken already, on line " +
                                      std::to_string(played_on_[square.x][square.y]));
    }
    RecordedMove move{square, 0};
    std::string_view comment = node.comment ? std::string_view(*node.comment) : std::string_view();
    while (!comment.empty() && IsBlank(comment.front())) comment.remove_prefix(1);
    while (!comment.empty() && IsBlank(comment.back())) comment.remove_suffix(1);
    if (comment == kOpeningComment) {
      if (game.opening_moves != game.record.moves.size()) {
        return Fail(node.move_line, "an opening move after the game began: " + node.move_text);
      }
      ++game.opening_moves;
    } else if (IsTime(comment)) {
      const auto [end, fault] = std::from_chars(comment.data(), comment.data() + comment.size(), move.milliseconds);
      if (fault != std::errc() || move.milliseconds < 0) {
        return Fail(node.move_line, "a time out of range: " + Shown(comment));
      }
    }
    played_on_[square.x][square.y] = node.move_line;
    if (referee_.Play(square) != GameResult::kGoesOn) ended_on_ = node.move_line;
    game.record.moves.push_back(move);
    return true;
  }

  /// Passes over the game tree that starts at game_start_, to just after the ')' that closes it, its values
  /// and variations included; false when the text ends first.
  bool SkipGame() {
    at_ = game_start_;
    line_ = game_line_;
    size_t depth = 0;
    bool in_value = false;
    for (; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (c == '\n') ++line_;
      if (in_value) {
        if (c == '\\' && at_ + 1 < text_.size()) {
          if (text_[++at_] == '\n') ++line_;
        } else if (c == ']') {
          in_value = false;
        }
      } else if (c == '[') {
        in_value = true;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        ++at_;
        return true;
      }
    }
    return false;
  }

  /// One game tree, from its '(' to its ')', holding one line of nodes.
  bool ReadGame(FileGame& game) {
    game_start_ = at_;
    game_line_ = line_;
    game.first_line = line_;
    referee_ = Referee();
    ended_on_ = 0;
    game_sized_ = false;
    ++at_;
    SkipBlanks();
    if (at_ >= text_.size() || text_[at_] != ';') {
      return at_ >= text_.size() ? Fail(game_line_, "a game with no closing ')'")
                                 : Fail(line_, "a game starts with ';', not: " + Shown(RestOfLine()));
    }
    while (at_ < text_.size() && text_[at_] == ';') {
      ++at_;
      Node node;
      for (SkipBlanks(); at_ < text_.size() && IsUpper(text_[at_]); SkipBlanks()) {
        if (!ReadProperty(node, game)) return false;
      }
      if (GameTooLong()) return FailTooLong();
      if (node.square && !TakeMove(node, game)) return false;
    }
    if (at_ >= text_.size()) return Fail(game_line_, "a game with no closing ')'");
    if (text_[at_] == '(') return Fail(line_, "variations are not read: a game must be one line of moves");
    if (text_[at_] != ')') return Fail(line_, "not a property: " + Shown(RestOfLine()));
    ++at_;
    if (GameTooLong()) return FailTooLong();
    if (!game_sized_) return Fail(game_line_, "a game without its board size: only 20x20 games (SZ[20]) are read");
    return true;
  }

  std::string_view text_;
  size_t at_ = 0;
  size_t line_ = 1;
  bool failed_ = false;
  std::string error_;

  // The game being read.
  size_t game_start_ = 0;
  size_t game_line_ = 1;
  Referee referee_;
  size_t played_on_[kBoardSide][kBoardSide] = {};  // the line of each square's stone
  size_t ended_on_ = 0;
  bool game_sized_ = false;
};

}  // namespace

std::optional<std::vector<FileGame>> ReadSgf(std::string_view text, std::string& error) {
  if (text.size() > kGameFileMaxBytes) {
    error = "larger than " + std::to_string(kGameFileMaxBytes) + " bytes: not a file of games";
    return std::nullopt;
  }
  return SgfReader(text).Read(error);
}

}  // namespace quintet
