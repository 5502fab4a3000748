// libFuzzer entry: one input through the UI document readers (see UIDataFuzzDriver.h).
#include <cstddef>
#include <cstdint>

#include "tests/resource_ui/UIDataFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Quorvanta::Tests::FuzzUIData(data, size)) __builtin_trap();
  return 0;
}
