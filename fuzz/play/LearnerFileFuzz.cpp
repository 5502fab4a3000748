// libFuzzer entry: a learner file through its reader (see PlayInputFuzzDrivers.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/PlayInputFuzzDrivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  playfuzz::FuzzLearnerFile(data, size);
  return 0;
}
