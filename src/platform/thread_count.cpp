/*
 * Asks the system how many threads this process has: on Windows by scanning a snapshot of all the
 * system's threads for those this process owns, and on Linux from the Threads line of
 * /proc/self/status.
 */
#include "platform/thread_count.h"

#if defined(_WIN32)
#include <windows.h>
// windows.h first: tlhelp32.h needs its types.
#include <tlhelp32.h>
#elif defined(__linux__)
#include <fstream>
#include <stdexcept>
#include <string>
#endif

namespace quintet {

std::optional<int32_t> ProcessThreadCount() {
#if defined(_WIN32)
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
  const DWORD process = GetCurrentProcessId();
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  int32_t count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == process) ++count;
  }
  CloseHandle(snapshot);
  return count;
#elif defined(__linux__)
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Threads:", 0) == 0) {
      try {
        // Skipping the 8 bytes of "Threads:", "\t5" parses to 5 because stoi skips whitespace; a
        // malformed value yields nothing instead of an exception.
        return static_cast<int32_t>(std::stoi(line.substr(8)));
      } catch (const std::exception&) {
        return std::nullopt;
      }
    }
  }
  return std::nullopt;
#else
  return std::nullopt;
#endif
}

}  // namespace quintet
