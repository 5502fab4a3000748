#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvanta::Tests {

// One fuzz input as a scene's unit-test records: read, and what was read written and read
// again; false when the second reading differs. Shared by the libFuzzer target and the
// corpus replay test.
bool FuzzUnitTests(const uint8_t* data, size_t size);

}  // namespace Quorvanta::Tests
