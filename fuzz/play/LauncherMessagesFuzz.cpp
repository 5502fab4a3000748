// libFuzzer entry: the launcher page's messages through its reader (see PlayInputFuzzDrivers.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/PlayInputFuzzDrivers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  playfuzz::FuzzLauncherMessages(data, size);
  return 0;
}
