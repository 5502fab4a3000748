#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvanta::Tests {

// One fuzz input through the UI document readers: the record list, the answer key and the
// admin lists. A record list that reads is written, read and written again; false when the
// two texts differ. Shared by the libFuzzer target and the corpus replay test.
bool FuzzUIData(const uint8_t* data, size_t size);

}  // namespace Quorvanta::Tests
