// libFuzzer entry: one house JSON document through the reader and the builder's host (see
// RecordFuzzDrivers.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/RecordFuzzDrivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  recordfuzz::FuzzHouseJson(data, size);
  return 0;
}
