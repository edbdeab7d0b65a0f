// libFuzzer entry: arbitrary bytes become the engine's standard input. Any broken rule stops the run
// with the rule on standard error, so libFuzzer keeps the input that broke it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/session_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = quintet::fuzz::CheckSession(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "session fault: %s\n", fault.c_str());
    __builtin_trap();
  }
  return 0;
}
