#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <thread>

#include "platform/stop_signals.h"

extern char** environ;

namespace quintet {
namespace {

using Milliseconds = ChildProcess::Milliseconds;

constexpr size_t kReadChunk = 4096;
// Reads after the time is up: enough for all that a pipe holds by default (64 KiB) and a line beyond the
// limit, never more, so a child that writes without pause cannot keep a read going.
constexpr int kLateReads = static_cast<int>(ChildProcess::kLineLimit / kReadChunk) + 2;

int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  // Writing to a child that has ended must fail with an error, not end this process.
  static std::once_flag ignore_broken_pipes;
  std::call_once(ignore_broken_pipes, [] { ::signal(SIGPIPE, SIG_IGN); });
  if (argv.empty()) return;

  int to_child[2];
  int from_child[2];
  if (pipe2(to_child, O_CLOEXEC) != 0) return;
  if (pipe2(from_child, O_CLOEXEC) != 0) {
    close(to_child[0]);
    close(to_child[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A group of its own, so that whatever the child starts in turn (wine, an interpreter) goes with it.
  posix_spawnattr_setpgroup(&attributes, 0);
  // The child starts with the signals this process may ignore or catch at their usual actions.
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal_number : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal_number);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, arguments[0], &actions, &attributes, arguments.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  if (failed != 0) {
    close(to_child[1]);
    close(from_child[0]);
    return;
  }
  pid_ = pid;
  to_child_ = to_child[1];
  from_child_ = from_child[0];
  fcntl(to_child_, F_SETFL, fcntl(to_child_, F_GETFL) | O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  CloseInput();
  if (from_child_ >= 0) close(from_child_);
  Kill();
}

bool ChildProcess::SendLine(std::string_view line, Milliseconds timeout) {
  std::string bytes(line);
  bytes += "\r\n";
  return Send(bytes, timeout);
}

bool ChildProcess::Send(std::string_view bytes, Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!bytes.empty()) {
    if (to_child_ < 0) return false;
    const ssize_t written = write(to_child_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd ready[2] = {{to_child_, POLLOUT, 0}, {StopWakeDescriptor(), POLLIN, 0}};
    const int left = MillisecondsLeft(deadline);
    if (left == 0 || StopSignal() != 0) return false;
    if (poll(ready, 2, left) < 0 && errno != EINTR) return false;
  }
  return true;
}

void ChildProcess::CloseInput() {
  if (to_child_ >= 0) close(to_child_);
  to_child_ = -1;
}

std::optional<std::string> ChildProcess::ReadLine(Milliseconds timeout) {
  line_too_long_ = false;
  const auto deadline = Clock::now() + timeout;
  int late_reads = kLateReads;
  for (;;) {
    // Only the bytes that came since the last look are searched, so a long line costs linear time.
    const size_t end = buffer_.find('\n', scanned_);
    if (end != std::string::npos) {
      const size_t length = end > 0 && buffer_[end - 1] == '\r' ? end - 1 : end;
      std::optional<std::string> line;
      if (!passing_over_ && length <= kLineLimit) line = buffer_.substr(0, length);
      line_too_long_ = !passing_over_ && length > kLineLimit;
      passing_over_ = false;
      buffer_.erase(0, end + 1);
      scanned_ = 0;
      if (line || line_too_long_) return line;
      continue;  // that was the end of an over-long line
    }
    scanned_ = buffer_.size();
    if (passing_over_ || buffer_.size() > kLineLimit + 1) {
      line_too_long_ = !passing_over_;
      passing_over_ = true;
      buffer_.clear();
      scanned_ = 0;
      if (line_too_long_) return std::nullopt;
    }
    if (!Fill(deadline, late_reads)) return std::nullopt;
  }
}

std::string ChildProcess::ReadAll(Milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  int late_reads = 0;
  while (buffer_.size() < kReadAllLimit && Fill(deadline, late_reads)) {
  }
  std::string all = buffer_.substr(0, kReadAllLimit);
  buffer_.erase(0, all.size());
  scanned_ = 0;
  passing_over_ = false;
  return all;
}

int ChildProcess::WaitForExit(Milliseconds timeout) {
  if (pid_ <= 0 || exited_) return -1;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      // Whatever the child started in its group must not outlive it.
      kill(-pid_, SIGKILL);
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      ending_signal_ = WTERMSIG(status);
      return 128 + ending_signal_;
    }
    if (done < 0 || Clock::now() >= deadline) break;
    std::this_thread::sleep_for(Milliseconds(5));
  }
  Kill();
  return -1;
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || exited_) return;
  kill(-pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  exited_ = true;
}

bool ChildProcess::Signal(int signal_number) { return pid_ > 0 && !exited_ && kill(pid_, signal_number) == 0; }

bool ChildProcess::Fill(Clock::time_point deadline, int& late_reads) {
  if (from_child_ < 0 || output_ended_) return false;
  const int left = MillisecondsLeft(deadline);
  // Once the time is up, only what is there already is read.
  if (left == 0 && late_reads-- <= 0) return false;
  pollfd ready[2] = {{from_child_, POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
  const int polled = poll(ready, 2, left);
  if (StopSignal() != 0) return false;
  if (polled < 0 && errno == EINTR) return true;
  if (polled <= 0) return false;
  char chunk[kReadChunk];
  const ssize_t got = read(from_child_, chunk, sizeof chunk);
  if (got < 0 && errno == EINTR) return true;
  if (got <= 0) {
    output_ended_ = true;
    return false;
  }
  buffer_.append(chunk, static_cast<size_t>(got));
  return true;
}

}  // namespace quintet
