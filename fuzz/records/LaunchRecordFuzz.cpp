// libFuzzer entry: one input through the reader of a launch-details record (see
// RecordFuzzDrivers.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/RecordFuzzDrivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  recordfuzz::FuzzLaunchRecord(data, size);
  return 0;
}
