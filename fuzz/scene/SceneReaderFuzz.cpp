// libFuzzer entry: one input through the scene reader (see SceneFuzzDriver.h).
#include <cstddef>
#include <cstdint>

#include "tests/core/format/scene/SceneFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A written text that reads back as something else is a finding.
  if (!scenetest::FuzzSceneReader(data, size).empty()) __builtin_trap();
  return 0;
}
