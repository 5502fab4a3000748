// libFuzzer entry: one input through the field utility (see SerialFuzzDriver.h).
#include <cstddef>
#include <cstdint>

#include "tests/engine/serial/SerialFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  serialtest::FuzzFieldJson(data, size);
  return 0;
}
