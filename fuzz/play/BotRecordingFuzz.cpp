// libFuzzer entry: a bot recording through its reader (see PlayInputFuzzDrivers.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/PlayInputFuzzDrivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  playfuzz::FuzzBotRecording(data, size);
  return 0;
}
