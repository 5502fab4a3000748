// libFuzzer entry: one input through the object serializer (see SerialFuzzDriver.h).
#include <cstddef>
#include <cstdint>

#include "tests/engine/serial/SerialFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  serialtest::FuzzObjectSerializer(data, size);
  return 0;
}
