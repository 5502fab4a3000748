// libFuzzer entry: one input through the reader of the electrical system definition (see
// RecordFuzzDrivers.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/RecordFuzzDrivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  recordfuzz::FuzzSystemDefinition(data, size);
  return 0;
}
