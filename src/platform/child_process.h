#pragma once

// Child processes (POSIX): a brain started with pipes to its standard input and output.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quintet {

/// A program run as a child process, its standard input and output on pipes (POSIX only). Every read,
/// write and wait has a timeout, so a child that hangs cannot block its parent, and ends early when a
/// stop signal comes (see stop_signals.h); the child runs in a process group of its own, which is killed
/// and reaped when the child ends or the object goes.
class ChildProcess {
 public:
  using Milliseconds = std::chrono::milliseconds;

  /// The longest line ReadLine takes, without its terminator.
  static constexpr size_t kLineLimit = 65536;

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
  /// the timeout, the output has ended, a stop signal has come or the line grows beyond kLineLimit. The
  /// rest of an over-long line is passed over by the next reads. Once the time is up, what the child
  /// has written already is still read (a pipe's worth at most), so a timeout of 0 takes a line that
  /// is waiting.
  std::optional<std::string> ReadLine(Milliseconds timeout);

  /// True when the last ReadLine gave nothing because the line grew beyond kLineLimit.
  bool LineTooLong() const { return line_too_long_; }

  /// The bytes the line buffer holds room for; it stays near kLineLimit whatever the child writes.
  size_t BufferCapacity() const { return buffer_.capacity(); }

  /// The most that ReadAll gives.
  static constexpr size_t kReadAllLimit = size_t{1} << 20;

  /// Everything the child writes until it closes its output or the time is up, at most the first
  /// kReadAllLimit bytes of it; the rest stays for the next reads.
  std::string ReadAll(Milliseconds timeout);

  /// True once the child has closed its standard output (it has usually ended then).
  bool OutputEnded() const { return output_ended_; }

  /// The exit code once the child has ended; -1 when it is still running after the timeout (it is then
  /// killed), 128 plus the signal when a signal ended it.
  int WaitForExit(Milliseconds timeout);

  /// The signal that ended the child; 0 while it runs or when it exited by itself.
  int EndingSignal() const { return ending_signal_; }

  /// Kills the child's process group at once and reaps the child.
  void Kill();

  /// Sends the signal to the child alone, not its group; false when it has ended.
  bool Signal(int signal_number);

 private:
  using Clock = std::chrono::steady_clock;

  bool Fill(Clock::time_point deadline, int& late_reads);

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  bool exited_ = false;
  int ending_signal_ = 0;
  bool output_ended_ = false;
  bool line_too_long_ = false;
  bool passing_over_ = false;  // the rest of an over-long line is being read and dropped
  std::string buffer_;
  size_t scanned_ = 0;  // the buffer's first bytes, known to hold no line end
};

}  // namespace quintet
