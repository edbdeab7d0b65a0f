#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quintet {

NewFile WriteNewFile(const std::string& path, std::string_view bytes) {
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (file < 0) return errno == EEXIST ? NewFile::kTaken : NewFile::kFailed;
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A half-written file would pass for a record: it goes.
      close(file);
      unlink(path.c_str());
      return NewFile::kFailed;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return close(file) == 0 ? NewFile::kWritten : NewFile::kFailed;
}

std::optional<std::string> ReadSmallFile(const std::string& path, size_t max_bytes, std::string& error) {
  // Opened without waiting, so that a named pipe without a writer cannot hold the open up; only a regular
  // file is read, since a pipe or a terminal would hold the reads up instead.
  const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode)    ? "a folder, not a file"
            : S_ISFIFO(status.st_mode) ? "a named pipe, not a file"
            : isatty(file)             ? "a terminal, not a file"
                                       : "not a regular file";
    close(file);
    return std::nullopt;
  }
  std::string text;
  char chunk[4096];
  while (text.size() <= max_bytes) {
    const ssize_t got = read(file, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      close(file);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  close(file);
  if (text.size() > max_bytes) {
    error = "larger than " + std::to_string(max_bytes) + " bytes";
    return std::nullopt;
  }
  return text;
}

}  // namespace quintet
