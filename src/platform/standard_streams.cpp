#include "platform/standard_streams.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace quintet {

void PrepareStandardStreams() {
#ifdef _WIN32
  // Windows opens both streams in text mode: every LF written becomes CR LF (so a reply would end in
  // CR CR LF), a CR read alone waits for the byte after it, and a Ctrl-Z byte ends the input.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace quintet
