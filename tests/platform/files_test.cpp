/*
 * Checks ReadSmallFile, which returns a file's contents only when the path is a regular file no
 * larger than the given limit. Otherwise it returns nothing and sets an error text. The FilesTest
 * fixture gives each run a fresh folder named after its pid. The second test requires that a named
 * pipe be refused without waiting for a writer.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>

namespace quintet {
namespace {

/// A folder of this test run's own, removed at the end.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) / ("quintet-files-" + std::to_string(getpid()));
    // Clears anything left by an earlier run with the same pid.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  std::filesystem::path folder_;
};

/// ReadSmallFile's answer, or its error, as one text.
std::string ReadOrError(const std::string& path) {
  std::string error;
  const std::optional<std::string> text = ReadSmallFile(path, 100, error);
  // Uses a 100-byte limit. Folding both outcomes into one string lets a single comparison check
  // the result and the error together.
  return text ? "read: " + *text : "refused: " + error;
}

TEST_F(FilesTest, OnlyARegularFileUpToTheLimitIsRead) {
  std::ofstream(Path("game.psq")) << "Piskvorky 20x20, 11:11, 0\r\n";
  // ReadOrError's limit is 100 bytes.
  std::ofstream(Path("at-limit.psq")) << std::string(100, 'x');
  std::ofstream(Path("over-limit.psq")) << std::string(101, 'x');
  std::filesystem::create_directory(Path("records.d"));
  struct PathCase {
    std::string path;
    std::string answer;
  };
  // Exactly 100 bytes are read and 101 are refused. For a missing file the error is the system's
  // message text. A folder and a device each get a message of their own.
  const PathCase cases[] = {
      {Path("game.psq"), "read: Piskvorky 20x20, 11:11, 0\r\n"},
      {Path("at-limit.psq"), "read: " + std::string(100, 'x')},
      {Path("over-limit.psq"), "refused: larger than 100 bytes"},
      {Path("missing.psq"), "refused: No such file or directory"},
      {Path("records.d"), "refused: a folder, not a file"},
      {"/dev/null", "refused: not a regular file"},
  };
  for (const PathCase& c : cases) EXPECT_EQ(ReadOrError(c.path), c.answer) << c.path;
}

// Opening a named pipe for reading can block until a writer appears. Running the read in
// std::async lets a hang be detected after 20 s.
TEST_F(FilesTest, ANamedPipeIsRefusedAtOnceWithoutAWriter) {
  const std::string fifo = Path("game.psq");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::future<std::string> answer = std::async(std::launch::async, [&] { return ReadOrError(fifo); });
  if (answer.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    // Held up in the open or a read: a writer that comes and goes ends it, so that the test fails, not hangs.
    while (answer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      // Opening the write end without blocking succeeds only while a reader holds the pipe open.
      // Closing it then gives that reader end of file, which frees a blocked open or read.
      const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) close(writer);
    }
    ADD_FAILURE() << "reading a named pipe waited for a writer";
  }
  EXPECT_EQ(answer.get(), "refused: a named pipe, not a file");
}

}  // namespace
}  // namespace quintet
