// libFuzzer entry: one input through the field utility (see SerialFuzzDriver.h).
#include <cstddef>
#include <cstdint>

#include "tests/engine/serial/SerialFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A written text that reads back as something else is a finding.
  if (!serialtest::FuzzFieldJson(data, size).empty()) __builtin_trap();
  return 0;
}
