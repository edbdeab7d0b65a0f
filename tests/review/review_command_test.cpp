/*
 * Tests RunReviewCommand from start to end. Each test writes .psq or SGF game records into a
 * temporary folder of its own process, runs the command with a list of arguments, and checks what
 * it writes to the output and error streams and the status it returns. The status is 0 when every
 * game is reviewed, 1 when some games of a file could not be read, and 2 when a file or the usage
 * is refused. JSON output is read back by JsonReader into JsonValue trees, so tests can look
 * members up by key. One open-three game is written as .psq and as SGF, with and without opening
 * stones, so that the reviews of both formats can be compared.
 */
#include "review/review_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quintet {
namespace {

/// Just enough JSON to read the review back: objects, arrays, strings, whole numbers, true, false and null.
struct JsonValue {
  // Only the field that suits the type is filled; the others keep their defaults, so the text of a
  // number is empty.
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject } type = Type::kNull;
  bool boolean = false;
  // Whole numbers only, as long long.
  long long number = 0;
  std::string text;
  std::vector<JsonValue> items;
  // A std::map keeps members sorted by key, and a key given twice keeps the last value read.
  std::map<std::string, JsonValue> members;

  // A missing key fails the test but still returns one shared null value, so chained lookups such
  // as review["summary"]["counts"] go on.
  const JsonValue& operator[](const std::string& key) const {
    static const JsonValue missing;
    const auto found = members.find(key);
    EXPECT_NE(found, members.end()) << "no member " << key;
    return found == members.end() ? missing : found->second;
  }
};

/// Reads one JSON value; anything malformed fails the test.
class JsonReader {
 public:
  // Holds a reference, so the text must outlive the reader; JsonReader(out_.str()).ReadAll() is
  // safe from this only because the temporary lasts to the end of that full expression.
  explicit JsonReader(const std::string& text) : text_(text) {}

  // Exactly one value may fill the text, blanks aside; anything after it fails the test, though
  // the value is still returned.
  JsonValue ReadAll() {
    JsonValue value = Read();
    Blanks();
    EXPECT_EQ(at_, text_.size()) << "text after the value";
    return value;
  }

 private:
  void Blanks() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }
  // Skips blanks first, so punctuation may follow any whitespace; on a mismatch nothing but the
  // blanks is used up.
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::string String() {
    EXPECT_TRUE(Take('"'));
    std::string out;
    while (at_ < text_.size() && text_[at_] != '"') {
      // A backslash is dropped and the character after it is kept as it is, so \" does not end the
      // string.
      if (text_[at_] == '\\') ++at_;
      out += text_[at_++];
    }
    // Steps over the closing quote.
    ++at_;
    return out;
  }
  // The kind of value is chosen by its first character after blanks; when no text is left, c is
  // '\0' and the number branch is taken.
  JsonValue Read() {
    JsonValue value;
    Blanks();
    const char c = at_ < text_.size() ? text_[at_] : '\0';
    if (c == '{') {
      value.type = JsonValue::Type::kObject;
      ++at_;
      if (Take('}')) return value;
      do {
        const std::string key = String();
        EXPECT_TRUE(Take(':'));
        // Members are read until no comma follows, then the closing brace must come.
        value.members[key] = Read();
      } while (Take(','));
      EXPECT_TRUE(Take('}'));
    } else if (c == '[') {
      value.type = JsonValue::Type::kArray;
      ++at_;
      if (Take(']')) return value;
      do value.items.push_back(Read());
      while (Take(','));
      EXPECT_TRUE(Take(']'));
    } else if (c == '"') {
      value.type = JsonValue::Type::kString;
      value.text = String();
    } else if (text_.compare(at_, 4, "null") == 0) {
      at_ += 4;
    } else if (text_.compare(at_, 4, "true") == 0 || text_.compare(at_, 5, "false") == 0) {
      value.type = JsonValue::Type::kBool;
      // c is the first letter, so 't' means true; the step is 4 for "true" and 5 for "false".
      value.boolean = c == 't';
      at_ += value.boolean ? 4 : 5;
    } else {
      value.type = JsonValue::Type::kNumber;
      size_t used = 0;
      // std::stoll reads a sign and decimal digits and tells through used how many characters it
      // took; it throws when no number starts here.
      value.number = std::stoll(text_.substr(at_), &used);
      at_ += used;
    }
    return value;
  }

  const std::string& text_;
  size_t at_ = 0;
};

/// Runs the command on records in a folder of this process's own, removed at the end.
class ReviewCommand : public ::testing::Test {
 protected:
  // The process id in the folder name keeps processes that run at the same time from sharing or
  // removing each other's records.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("quintet-review-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  // remove_all deletes the folder with every record the test wrote.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  /// A .psq record with one line per entry ("x,y", 1-based).
  std::string Record(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = (folder_ / name).string();
    std::ofstream file(path, std::ios::binary);
    // A header line, one line per move, then "-1" to end, each with CR LF; binary mode writes them
    // byte for byte.
    file << "Piskvorky 20x20, 11:11, 0\r\n";
    for (const std::string& line : lines) file << line << "\r\n";
    file << "-1\r\n";
    return path;
  }

  /// A file of the given text, as a match manager's SGF is written.
  std::string File(const std::string& name, const std::string& text) {
    const std::string path = (folder_ / name).string();
    // Binary mode keeps the text's own line endings, so the line numbers the reader reports match
    // the text.
    std::ofstream file(path, std::ios::binary);
    file << text;
    return path;
  }

  // Both captured streams are cleared first, so each call is checked on its own output.
  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
    // false turns off progress drawing; only the progress test passes true.
    return RunReviewCommand(arguments, out_, err_, false);
  }

  std::filesystem::path folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// Black h8 i8 j8 (an open three) while White plays in the corners: White's third move leaves the three,
// and Black wins with k8 and l8. In .psq coordinates h8 is 8,13.
const std::vector<std::string> kOpenThreeLeft = {"8,13", "1,20",  "9,13", "20,20", "10,13",
                                                 "1,1",  "11,13", "20,1", "12,13"};

// The same game as a match manager writes it (h8 is "hm"), its first three moves placed before play.
const std::string kOpenThreeLeftSgf =
    "(;FF[4]GM[4]GN[1]EV[quintet x rival]RU[0]SZ[20]PB[quintet]PW[rival]RE[B+1]TE[Black win by five connection]\n"
    ";B[hm]C[opening move];W[at]C[opening move];B[im]C[opening move]\n"
    ";W[tt]C[812ms];B[jm]C[1203ms];W[aa]C[640ms];B[km]C[990ms];W[ta]C[377ms];B[lm]C[15ms])\n\n";

// A short game the manager ended on time: Black j11 and k11, White in two corners.
const std::string kTimeForfeitSgf =
    "(;FF[4]GM[4]GN[2]EV[rival x quintet]RU[0]SZ[20]PB[rival]PW[quintet]RE[W+1]TE[White win by time forfeit]\n"
    ";B[jj]C[opening move];W[ki]C[opening move];B[kj]C[opening move]\n"
    ";W[aa]C[500ms];B[at]C[700ms])\n\n";

// The three stones marked C[opening move] are listed as moves 1 to 3 and not judged, and judging
// starts with move 4.
TEST_F(ReviewCommand, ShowsTheOpeningOfAnSgfGameWithoutJudgingIt) {
  const std::string path = File("one.sgf", kOpenThreeLeftSgf);
  ASSERT_EQ(Run({path}), 0) << err_.str();
  const std::string text = out_.str();
  // rfind from position 0 only matches at the start, so a result of 0 means the text begins with
  // these lines.
  EXPECT_EQ(text.rfind("1. Black h8: a quiet move | opening, placed before play: not judged\n"
                       "2. White a1: a quiet move | opening, placed before play: not judged\n"
                       "3. Black i8: a quiet move | opening, placed before play: not judged\n"
                       "4. White t1: a quiet move | engine ",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("White's turning point: move 6 (open-three-not-blocked)\n"), std::string::npos);

  ASSERT_EQ(Run({"--json", path}), 0);
  const JsonValue review = JsonReader(out_.str()).ReadAll();
  const std::vector<JsonValue>& moves = review["moves"].items;
  // Nine moves: three opening stones and six played.
  ASSERT_EQ(moves.size(), 9u);
  for (size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE("move " + std::to_string(i + 1));
    const bool opening = i < 3;
    // Only the opening moves carry an "opening" member, and their engine value is null.
    EXPECT_EQ(moves[i].members.count("opening"), opening ? 1u : 0u);
    if (opening) {
      EXPECT_TRUE(moves[i]["opening"].boolean);
      EXPECT_EQ(moves[i]["verdict"].text, "opening");
      EXPECT_EQ(moves[i]["engine"].type, JsonValue::Type::kNull);
    } else {
      EXPECT_NE(moves[i]["verdict"].text, "opening");
    }
  }
  EXPECT_EQ(moves[5]["verdict"].text, "open-three-not-blocked");
  long long counted = 0;
  // The verdict counts add up to six, so opening stones are left out of them.
  for (const auto& [verdict, count] : review["summary"]["counts"].members) counted += count.number;
  EXPECT_EQ(counted, 6);  // the six moves played
}

// With every C[opening move] swapped for a time comment, all nine moves are played ones, and the
// SGF review must equal the .psq review in text and in JSON.
TEST_F(ReviewCommand, ReviewsAnSgfGameWithoutOpeningAsItsPsqRecord) {
  std::string sgf = kOpenThreeLeftSgf;
  // The search starts again from the beginning each time, which ends because "C[100ms]" no longer
  // holds the pattern; 15 is the length of "C[opening move]".
  for (size_t at = sgf.find("C[opening move]"); at != std::string::npos; at = sgf.find("C[opening move]"))
    sgf.replace(at, 15, "C[100ms]");
  const std::string sgf_path = File("game.sgf", sgf);
  const std::string psq_path = Record("game.psq", kOpenThreeLeft);
  // Runs once without flags and once with --json.
  for (const std::vector<std::string>& flags : {std::vector<std::string>{}, std::vector<std::string>{"--json"}}) {
    std::vector<std::string> arguments = flags;
    arguments.push_back(psq_path);
    ASSERT_EQ(Run(arguments), 0);
    const std::string from_psq = out_.str();
    arguments.back() = sgf_path;
    ASSERT_EQ(Run(arguments), 0) << err_.str();
    EXPECT_EQ(out_.str(), from_psq);
  }
}

TEST_F(ReviewCommand, GivesOneSummaryLineOrJsonObjectPerGameOfAFileOfSeveral) {
  const std::string path = File("match.sgf", kOpenThreeLeftSgf + kTimeForfeitSgf);
  ASSERT_EQ(Run({path}), 0) << err_.str();
  EXPECT_EQ(out_.str(),
            "Game 1 (line 1): quintet vs rival, black-wins (B+1, Black win by five connection); Black's turning "
            "point: none; White's: move 6 (open-three-not-blocked)\n"
            "Game 2 (line 5): rival vs quintet, unfinished (W+1, White win by time forfeit); Black's turning point: "
            "none; White's: none\n");

  ASSERT_EQ(Run({"--json", path}), 0);
  const JsonValue games = JsonReader(out_.str()).ReadAll();
  ASSERT_EQ(games.type, JsonValue::Type::kArray);
  ASSERT_EQ(games.items.size(), 2u);
  struct GameRow {
    long long line;
    const char* black;
    const char* manager_result;
    const char* result;
    size_t moves;
  };
  // Game 2 says W+1 on time, yet its board result is "unfinished"; the move counts 9 and 5 include
  // the opening stones.
  const GameRow rows[] = {{1, "quintet", "B+1", "black-wins", 9}, {5, "rival", "W+1", "unfinished", 5}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE("game " + std::to_string(i + 1));
    const JsonValue& game = games.items[i];
    EXPECT_EQ(game["game"].number, static_cast<long long>(i + 1));
    EXPECT_EQ(game["line"].number, rows[i].line);
    EXPECT_EQ(game["black"].text, rows[i].black);
    EXPECT_EQ(game["manager_result"].text, rows[i].manager_result);
    EXPECT_EQ(game["opening_moves"].number, 3);
    EXPECT_EQ(game["review"]["summary"]["result"].text, rows[i].result);
    EXPECT_EQ(game["review"]["moves"].items.size(), rows[i].moves);
  }
}

// A match file as an editor may save it, with a byte-order mark, and a broken game in the middle: that game
// is named with its fault on both streams, the others are reviewed, and the status says one was left out.
TEST_F(ReviewCommand, ReviewsTheOtherGamesOfAFileWithABadOne) {
  // Both moves of this game are on jj, which is j11.
  const std::string bad_game = "(;GM[4]SZ[20]RU[0]PB[x]\n;B[jj];W[jj])\n\n";
  const std::string path = File("match.sgf", "\xEF\xBB\xBF" + kOpenThreeLeftSgf + bad_game + kTimeForfeitSgf);
  const std::string fault = "line 6: the square j11 is taken already, on line 6";
  ASSERT_EQ(Run({path}), 1);
  const std::string text = out_.str();
  EXPECT_EQ(text.rfind("Game 1 (line 1): quintet vs rival, black-wins", 0), 0u) << text;
  // The unread game keeps its place and number in the text between the two reviewed ones.
  EXPECT_NE(text.find("\nGame 2 (line 5): not read, " + fault + "\nGame 3 (line 8): rival vs quintet, unfinished"),
            std::string::npos)
      << text;
  EXPECT_EQ(err_.str(), "quintet-review: " + path + ": game 2 (line 5) not read: " + fault + "\n");

  ASSERT_EQ(Run({"--json", path}), 1);
  const JsonValue games = JsonReader(out_.str()).ReadAll();
  ASSERT_EQ(games.items.size(), 3u);
  EXPECT_EQ(games.items[0]["review"]["summary"]["result"].text, "black-wins");
  const JsonValue& unread = games.items[1];
  EXPECT_EQ(unread["game"].number, 2);
  EXPECT_EQ(unread["line"].number, 5);
  EXPECT_EQ(unread["error"].text, fault);
  // An unread game has an "error" member and no review.
  EXPECT_EQ(unread.members.count("review"), 0u);
  EXPECT_EQ(games.items[2]["line"].number, 8);
  EXPECT_EQ(games.items[2]["review"]["moves"].items.size(), 5u);
}

// A second run on the same record must give the same output character for character.
TEST_F(ReviewCommand, PrintsOneLinePerMoveThenTheSummaryTheSameOnEveryRun) {
  const std::string path = Record("game.psq", kOpenThreeLeft);
  ASSERT_EQ(Run({path}), 0);
  const std::string first = out_.str();
  EXPECT_EQ(err_.str(), "");
  EXPECT_NE(first.find("6. White a20: leaves Black's open three at h8\u2013j8 | engine "), std::string::npos) << first;
  EXPECT_NE(first.find(" | open-three-not-blocked: Black's open three at h8\u2013j8 was not blocked; Black wins by "
                       "force in 2: g8 (f8) k8\n"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("9. Black l8: completes five"), std::string::npos);
  EXPECT_NE(first.find("White's turning point: move 6 (open-three-not-blocked)\n"), std::string::npos);
  ASSERT_EQ(Run({path}), 0);
  EXPECT_EQ(out_.str(), first);
}

TEST_F(ReviewCommand, WritesJsonThatReadsBack) {
  const std::string path = Record("game.psq", kOpenThreeLeft);
  // --depth 5 is given back as summary depth.
  ASSERT_EQ(Run({"--json", "--depth", "5", path}), 0);
  const JsonValue review = JsonReader(out_.str()).ReadAll();
  const std::vector<JsonValue>& moves = review["moves"].items;
  ASSERT_EQ(moves.size(), kOpenThreeLeft.size());
  for (size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i]["number"].number, static_cast<long long>(i + 1));
    EXPECT_EQ(moves[i]["colour"].text, i % 2 == 0 ? "Black" : "White");
  }
  EXPECT_EQ(moves[0]["square"].text, "h8");
  EXPECT_EQ(moves[5]["verdict"].text, "open-three-not-blocked");
  EXPECT_EQ(moves[5]["note"].text,
            "Black's open three at h8\u2013j8 was not blocked; Black wins by force in 2: g8 (f8) k8");
  EXPECT_EQ(moves[5]["line"].items.size(), 3U);
  EXPECT_EQ(moves[8]["score"].number, 5);                     // Black's five, from Black's side
  EXPECT_EQ(moves[6]["score"].type, JsonValue::Type::kNull);  // White's rule blocks the open four: no search
  // Beside the evaluations, only what is decided: after move 6 the solver proves Black's win in two of its
  // stones, White's reply to the open four cannot stop it, and the five stands after move 9.
  const auto outcome_text = [](const JsonValue& outcome) {
    if (outcome.type == JsonValue::Type::kNull) return std::string("null");
    return outcome["winner"].text + " " + std::to_string(outcome["moves"].number) + " " + outcome["by"].text;
  };
  struct OutcomeRow {
    size_t move;
    const char* field;
    const char* expected;
  };
  // Rows use index numbers, so move 5 is the sixth move; the moves left count down from 2 after
  // White's mistake to 0 at the five.
  const OutcomeRow rows[] = {
      {4, "outcome", "null"},
      {5, "outcome", "Black 2 proof"},
      {6, "engine_outcome", "Black 2 proof"},
      {6, "move_outcome", "Black 2 five"},
      {6, "outcome", "Black 1 five"},
      {7, "engine_outcome", "Black 1 five"},
      {7, "move_outcome", "Black 1 five"},
      {8, "move_outcome", "Black 1 five"},
      {8, "outcome", "Black 0 five"},
  };
  for (const OutcomeRow& row : rows) {
    EXPECT_EQ(outcome_text(moves[row.move][row.field]), row.expected) << "move " << row.move + 1 << " " << row.field;
  }
  const JsonValue& summary = review["summary"];
  EXPECT_EQ(summary["depth"].number, 5);
  EXPECT_EQ(summary["result"].text, "black-wins");
  // The turning point is a move number from 1, not an index, so 6 is moves[5].
  EXPECT_EQ(summary["white"]["turning_point"].number, 6);
  EXPECT_EQ(summary["white"]["reason"].text, "open-three-not-blocked");
  EXPECT_EQ(summary["black"]["turning_point"].type, JsonValue::Type::kNull);
  long long counted = 0;
  for (const auto& [verdict, count] : summary["counts"].members) counted += count.number;
  // All nine moves are counted, as a .psq record has no opening stones.
  EXPECT_EQ(counted, 9);
  EXPECT_EQ(summary["counts"]["open-three-not-blocked"].number, 1);
}

TEST_F(ReviewCommand, DrawsProgressOnTheErrorStreamOnlyWhenAsked) {
  const std::string path = Record("game.psq", kOpenThreeLeft);
  ASSERT_EQ(Run({path}), 0);
  const std::string quiet = out_.str();
  std::ostringstream out;
  std::ostringstream err;
  // The same run with progress turned on must leave the output stream unchanged.
  ASSERT_EQ(RunReviewCommand({path}, out, err, true), 0);
  EXPECT_EQ(out.str(), quiet);
  // Progress starts with a CR, so each update is drawn over the last one on the same line.
  EXPECT_NE(err.str().find("\rReviewing [###"), std::string::npos);
  EXPECT_NE(err.str().find("] 9/9"), std::string::npos);  // the game is over after move 9: nine positions
}

TEST_F(ReviewCommand, RefusesARecordWithTheReadersLineAndReasonAndPrintsNothing) {
  const std::string path = Record("twice.psq", {"8,13", "8,13"});
  EXPECT_EQ(Run({path}), 2);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find(path + ": line 3"), std::string::npos) << err_.str();
  // A file that does not exist is refused with the same status and no output.
  EXPECT_EQ(Run({(folder_ / "missing.psq").string()}), 2);
  EXPECT_EQ(out_.str(), "");
}

TEST_F(ReviewCommand, RefusesAnSgfFileWithTheReadersLineAndReason) {
  struct Refused {
    const char* what;
    std::string text;
    const char* error;  // after the path
  };
  // A file where no game can be read is refused with status 2, not reviewed in part with status 1.
  const Refused cases[] = {
      {"a board of another size", "(;FF[4]GM[4]SZ[15]\n;B[jj])\n", ": line 1: a board of size 15"},
      {"no game that reads", "(;GM[4]SZ[20]RU[0]\n;B[jj];W[jj])\n(;SZ[15])\n",
       ": line 2: the square j11 is taken already"},
      {"text after the games", kOpenThreeLeftSgf + "trailing words\n", ": line 5: not an SGF game: trailing words"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = File("refused.sgf", c.text);
    EXPECT_EQ(Run({path}), 2);
    EXPECT_EQ(out_.str(), "");
    // Each error must begin with the program name and the path.
    EXPECT_EQ(err_.str().rfind("quintet-review: " + path + c.error, 0), 0u) << err_.str();
  }
}

TEST_F(ReviewCommand, AnswersHelpAndUsageErrors) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("usage: quintet-review"), std::string::npos);
  EXPECT_EQ(err_.str(), "");
  const std::string path = Record("game.psq", {"8,13"});
  // Refused: no path, depths 8 and 17, --depth with no value, an unknown flag and two paths;
  // --depth 5 elsewhere is taken.
  const std::vector<std::vector<std::string>> wrong = {{},          {"--depth", "8", path}, {"--depth", "17", path},
                                                       {"--depth"}, {"--fast", path},       {path, path}};
  for (const std::vector<std::string>& arguments : wrong) {
    EXPECT_EQ(Run(arguments), 2);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find("usage: quintet-review"), std::string::npos);
  }
}

}  // namespace
}  // namespace quintet
