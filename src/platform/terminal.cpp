/*
 * Asks the C runtime whether descriptors 1 and 2 are terminals, and finds sibling programs through
 * the running executable's path.
 */
#include "platform/terminal.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace quintet {

bool StandardOutputIsTerminal() {
#ifdef _WIN32
  return _isatty(1) != 0;
#else
  return isatty(STDOUT_FILENO) != 0;
#endif
}

bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(2) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

std::string ProgramBesideThisOne(const std::string& name) {
  std::error_code error;
  // This /proc link exists on Linux; where it cannot be read, the name comes back unchanged.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return name;
  return (self.parent_path() / name).string();
}

}  // namespace quintet
