#pragma once

// Stop signals (POSIX): a game in quintet-play ends cleanly on Ctrl-C or a hang-up.

#include <streambuf>

namespace quintet {

/// Makes SIGINT, SIGTERM and SIGHUP ask the program to stop instead of ending it at once (POSIX only),
/// so that it can save its work and stop its children first. The handler only notes the signal and
/// wakes every wait that watches for it: ChildProcess's reads and writes, and StoppableInput.
void CatchStopSignals();

/// The signal that asked the program to stop; 0 while none has.
int StopSignal();

/// A descriptor that becomes readable once a stop signal has come, and stays so; -1 before
/// CatchStopSignals.
int StopWakeDescriptor();

/// Forgets a stop signal that has come, so that a test can send another.
void ClearStopSignal();

/// Ends the program as the signal ends it by default, so that its parent sees it (a shell's status is
/// 128 plus the signal).
[[noreturn]] void EndAsSignalled(int signal_number);

/// Standard input read through a descriptor that also watches for a stop signal: a read that waits for
/// the person at the terminal ends, as at the end of input, when one comes.
class StoppableInput : public std::streambuf {
 protected:
  int_type underflow() override;

 private:
  char buffer_[4096];
};

}  // namespace quintet
