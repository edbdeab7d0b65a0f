// libFuzzer entry: arbitrary bytes are read as a .psq record and as SGF. A broken promise stops the run with the
// promise on standard error, so libFuzzer keeps the input that broke it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/record_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string fault = quintet::fuzz::CheckRecord(bytes);
  if (fault.empty()) fault = quintet::fuzz::CheckSgf(bytes);
  if (!fault.empty()) {
    std::fprintf(stderr, "record fault: %s\n", fault.c_str());
    __builtin_trap();
  }
  return 0;
}
