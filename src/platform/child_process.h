#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quintet {

/// A program run as a child process, its standard input and output on pipes (POSIX only). Every read,
/// write and wait has a timeout, so a child that hangs cannot block its parent; the child runs in a
/// process group of its own, which is killed and reaped when the object goes.
class ChildProcess {
 public:
  using Milliseconds = std::chrono::milliseconds;

  /// Starts the program argv[0] (looked up on PATH when it holds no slash) with the other entries as its
  /// arguments, so "wine brain.exe" or "python3 brain.py" run as well as a plain executable.
  explicit ChildProcess(const std::vector<std::string>& argv);

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// Kills the child's process group unless it has already ended, and reaps the child.
  ~ChildProcess();

  /// True when the program was found and started.
  bool Started() const { return pid_ > 0; }

  /// Sends the line ended by CR LF, as a manager does; false when the child does not take it in time.
  bool SendLine(std::string_view line, Milliseconds timeout = Milliseconds(5000));

  /// Sends bytes exactly as given; false when the child does not take them in time or has closed its input.
  bool Send(std::string_view bytes, Milliseconds timeout = Milliseconds(5000));

  /// Ends the child's standard input.
  void CloseInput();

  /// The next line ended by LF or CR LF, without its terminator; nothing when no line is complete within
  /// the timeout or the output has ended.
  std::optional<std::string> ReadLine(Milliseconds timeout);

  /// Everything the child writes until it closes its output or the time is up.
  std::string ReadAll(Milliseconds timeout);

  /// True once the child has closed its standard output (it has usually ended then).
  bool OutputEnded() const { return output_ended_; }

  /// The exit code once the child has ended; -1 when it is still running after the timeout (it is then
  /// killed), 128 plus the signal when a signal ended it.
  int WaitForExit(Milliseconds timeout);

  /// Kills the child's process group at once and reaps the child.
  void Kill();

 private:
  using Clock = std::chrono::steady_clock;

  bool Fill(Clock::time_point deadline);

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  bool exited_ = false;
  bool output_ended_ = false;
  std::string buffer_;
};

/// Makes SIGINT, SIGTERM and SIGHUP kill every running child process before the program ends, so an
/// interrupted program leaves no child behind.
void KillChildrenOnSignals();

}  // namespace quintet
