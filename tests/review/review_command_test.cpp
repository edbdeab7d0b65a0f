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
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject } type = Type::kNull;
  bool boolean = false;
  long long number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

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
  explicit JsonReader(const std::string& text) : text_(text) {}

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
      if (text_[at_] == '\\') ++at_;
      out += text_[at_++];
    }
    ++at_;
    return out;
  }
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
      value.boolean = c == 't';
      at_ += value.boolean ? 4 : 5;
    } else {
      value.type = JsonValue::Type::kNumber;
      size_t used = 0;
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
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("quintet-review-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  /// A .psq record with one line per entry ("x,y", 1-based).
  std::string Record(const std::string& name, const std::vector<std::string>& lines) {
    const std::string path = (folder_ / name).string();
    std::ofstream file(path, std::ios::binary);
    file << "Piskvorky 20x20, 11:11, 0\r\n";
    for (const std::string& line : lines) file << line << "\r\n";
    file << "-1\r\n";
    return path;
  }

  int Run(const std::vector<std::string>& arguments) {
    out_.str("");
    err_.str("");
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
  EXPECT_EQ(summary["white"]["turning_point"].number, 6);
  EXPECT_EQ(summary["white"]["reason"].text, "open-three-not-blocked");
  EXPECT_EQ(summary["black"]["turning_point"].type, JsonValue::Type::kNull);
  long long counted = 0;
  for (const auto& [verdict, count] : summary["counts"].members) counted += count.number;
  EXPECT_EQ(counted, 9);
  EXPECT_EQ(summary["counts"]["open-three-not-blocked"].number, 1);
}

TEST_F(ReviewCommand, DrawsProgressOnTheErrorStreamOnlyWhenAsked) {
  const std::string path = Record("game.psq", kOpenThreeLeft);
  ASSERT_EQ(Run({path}), 0);
  const std::string quiet = out_.str();
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunReviewCommand({path}, out, err, true), 0);
  EXPECT_EQ(out.str(), quiet);
  EXPECT_NE(err.str().find("\rReviewing [###"), std::string::npos);
  EXPECT_NE(err.str().find("] 9/9"), std::string::npos);  // the game is over after move 9: nine positions
}

TEST_F(ReviewCommand, RefusesARecordWithTheReadersLineAndReasonAndPrintsNothing) {
  const std::string path = Record("twice.psq", {"8,13", "8,13"});
  EXPECT_EQ(Run({path}), 2);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find(path + ": line 3"), std::string::npos) << err_.str();
  EXPECT_EQ(Run({(folder_ / "missing.psq").string()}), 2);
  EXPECT_EQ(out_.str(), "");
}

TEST_F(ReviewCommand, AnswersHelpAndUsageErrors) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("usage: quintet-review"), std::string::npos);
  EXPECT_EQ(err_.str(), "");
  const std::string path = Record("game.psq", {"8,13"});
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
