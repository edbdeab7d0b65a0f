#pragma once

// The terminal: whether a stream is one (for colours and lines redrawn in place), and where programs live.

#include <string>

namespace quintet {

/// True when standard output is a terminal, which can take colours and lines redrawn in place.
bool StandardOutputIsTerminal();

/// True when standard error is a terminal, where a progress line can be redrawn in place.
bool StandardErrorIsTerminal();

/// The path of the named program in the folder that holds the running program, or the bare name when
/// that folder cannot be found.
std::string ProgramBesideThisOne(const std::string& name);

}  // namespace quintet
