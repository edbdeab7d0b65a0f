#pragma once

// The process's standard streams, set to carry the protocol's bytes unchanged.

namespace quintet {

/// Makes standard input and output carry the protocol's bytes unchanged; call once before any I/O.
void PrepareStandardStreams();

}  // namespace quintet
