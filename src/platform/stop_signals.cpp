#include "platform/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>

namespace quintet {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Shared with the handler, which may only touch lock-free atomics and call write.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> stop_signal{0};
std::atomic<int> wake_read{-1};
std::atomic<int> wake_write{-1};

extern "C" void NoteStopSignal(int signal_number) {
  const int saved_errno = errno;
  int none = 0;
  stop_signal.compare_exchange_strong(none, signal_number);  // the first one is reported
  const char byte = 1;
  const int descriptor = wake_write.load();
  // The pipe is never emptied, so it stays readable; when it is full, it is readable already.
  if (descriptor >= 0 && write(descriptor, &byte, 1) < 0) {
  }
  errno = saved_errno;
}

}  // namespace

void CatchStopSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
      wake_read = ends[0];
      wake_write = ends[1];
    }
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : kStopSignals) sigaddset(&action.sa_mask, signal_number);
    action.sa_flags = SA_RESTART;  // the waits that matter watch the pipe; other calls just go on
    for (const int signal_number : kStopSignals) {
      struct sigaction before {};
      sigaction(signal_number, nullptr, &before);
      // A signal ignored by whoever started the program (nohup, a background job) stays ignored.
      if (before.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
    }
  });
}

int StopSignal() { return stop_signal.load(); }

int StopWakeDescriptor() { return wake_read.load(); }

void ClearStopSignal() {
  char bytes[64];
  const int descriptor = wake_read.load();
  while (descriptor >= 0 && read(descriptor, bytes, sizeof bytes) > 0) {
  }
  stop_signal = 0;
}

void EndAsSignalled(int signal_number) {
  std::fflush(nullptr);
  ::signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

StoppableInput::int_type StoppableInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    if (StopSignal() != 0) return traits_type::eof();
    pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {StopWakeDescriptor(), POLLIN, 0}};
    if (poll(ready, 2, -1) < 0 && errno != EINTR) return traits_type::eof();
    if (StopSignal() != 0) return traits_type::eof();
    if (ready[0].revents == 0) continue;
    const ssize_t got = read(STDIN_FILENO, buffer_, sizeof buffer_);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(buffer_[0]);
  }
}

}  // namespace quintet
