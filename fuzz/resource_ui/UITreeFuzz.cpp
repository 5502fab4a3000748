// libFuzzer entry: one input as the scene's UI document, loaded and laid out (see
// UITreeFuzzDriver.h).
#include <cstddef>
#include <cstdint>

#include "tests/resource_ui/UITreeFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Quorvanta::Tests::FuzzUITree(data, size)) __builtin_trap();
  return 0;
}
