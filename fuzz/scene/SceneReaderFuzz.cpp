// libFuzzer entry: one input through the scene reader (see SceneFuzzDriver.h).
#include <cstddef>
#include <cstdint>

#include "tests/core/scene/SceneFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  scenetest::FuzzSceneReader(data, size);
  return 0;
}
