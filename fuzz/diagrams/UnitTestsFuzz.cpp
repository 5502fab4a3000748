// libFuzzer entry: one input through the unit-test records reader (see UnitTestsFuzzDriver.h).
#include <cstddef>
#include <cstdint>

#include "tests/diagrams/UnitTestsFuzzDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Quorvanta::Tests::FuzzUnitTests(data, size)) __builtin_trap();
  return 0;
}
