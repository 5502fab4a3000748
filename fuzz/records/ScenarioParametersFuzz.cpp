// libFuzzer entry: one input through the reader of a scenario parameters document (see
// RecordFuzzDrivers.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/RecordFuzzDrivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  recordfuzz::FuzzScenarioParameters(data, size);
  return 0;
}
