#pragma once

// Files: small ones read whole with a size bound, new ones written without overwriting: the only file access.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quintet {

/// What became of a file that was to be written new.
enum class NewFile { kWritten, kTaken, kFailed };

/// Writes the bytes to a file that does not exist yet (POSIX only). The file is created exclusively, so a
/// file of that name, even one made a moment ago by another program, is never overwritten: kTaken then.
NewFile WriteNewFile(const std::string& path, std::string_view bytes);

/// The whole file when it is a regular file of at most max_bytes; otherwise nothing, and the reason in
/// error. A larger file is not read beyond max_bytes + 1; a named pipe, a terminal or a device is refused
/// at once, unread.
std::optional<std::string> ReadSmallFile(const std::string& path, size_t max_bytes, std::string& error);

}  // namespace quintet
