#pragma once

// How many threads the process has, as the system counts them.

#include <cstdint>
#include <optional>

namespace quintet {

/// The threads of this process alive right now, as the operating system counts them (the calling thread
/// included); nothing where the system does not tell.
std::optional<int32_t> ProcessThreadCount();

}  // namespace quintet
