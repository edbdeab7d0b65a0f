#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quintet::testing {

/// The built engine as a child process, its standard input and output on pipes. Every read and wait
/// has a timeout, so an engine that hangs fails its test instead of blocking it.
class EngineProcess {
 public:
  using Milliseconds = std::chrono::milliseconds;

  /// Starts the program argv[0] (looked up on PATH when it has no slash) with the arguments that follow.
  explicit EngineProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) return;
    std::vector<char*> arguments;
    for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    signal(SIGPIPE, SIG_IGN);  // writing to an engine that has ended must fail, not kill the test
    int to_engine[2];
    int from_engine[2];
    if (pipe2(to_engine, O_CLOEXEC) != 0 || pipe2(from_engine, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_engine[0], STDIN_FILENO);
      dup2(from_engine[1], STDOUT_FILENO);
      execvp(arguments[0], arguments.data());
      _exit(127);
    }
    close(to_engine[0]);
    close(from_engine[1]);
    to_engine_ = to_engine[1];
    from_engine_ = from_engine[0];
  }

  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;

  ~EngineProcess() {
    CloseInput();
    if (from_engine_ >= 0) close(from_engine_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return pid_ > 0; }

  /// Sends the line as a manager does, ended by CR LF.
  void SendLine(std::string_view line) { Send(std::string(line) + "\r\n"); }

  /// Sends bytes exactly as given.
  void Send(std::string_view bytes) {
    while (!bytes.empty() && to_engine_ >= 0) {
      const ssize_t written = write(to_engine_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      bytes.remove_prefix(static_cast<size_t>(written));
    }
  }

  /// Ends the engine's standard input.
  void CloseInput() {
    if (to_engine_ >= 0) close(to_engine_);
    to_engine_ = -1;
  }

  /// The next line ended by CR LF, without it; nothing when none is complete within the timeout.
  std::optional<std::string> ReadLine(Milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      const size_t end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return line;
      }
      if (!Fill(deadline)) return std::nullopt;
    }
  }

  /// Everything the engine writes until it closes its output or the time is up.
  std::string ReadAll(Milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Fill(deadline)) {
    }
    std::string all;
    all.swap(buffer_);
    return all;
  }

  /// The exit code once the engine has ended; -1 when it is still running after the timeout (it is then
  /// killed), 128 plus the signal when a signal ended it.
  int WaitForExit(Milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        exited_ = true;
        if (WIFEXITED(status)) return WEXITSTATUS(status);
        return 128 + WTERMSIG(status);
      }
      if (done < 0 || Clock::now() >= deadline) break;
      std::this_thread::sleep_for(Milliseconds(5));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    exited_ = true;
    return -1;
  }

 private:
  using Clock = std::chrono::steady_clock;

  /// Appends what arrives before the deadline; false at the deadline or the end of the output.
  bool Fill(Clock::time_point deadline) {
    if (from_engine_ < 0 || output_ended_) return false;
    const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{from_engine_, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) return true;
    if (polled <= 0) return false;
    char chunk[4096];
    const ssize_t got = read(from_engine_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) {
      output_ended_ = true;
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int to_engine_ = -1;
  int from_engine_ = -1;
  bool exited_ = false;
  bool output_ended_ = false;
  std::string buffer_;
};

}  // namespace quintet::testing
