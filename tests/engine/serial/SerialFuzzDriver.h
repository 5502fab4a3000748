#pragma once

#include <cstddef>
#include <cstdint>

namespace serialtest {

// One fuzz input for each codec: read it as several record types under several settings,
// write back what was read, and read that again. Shared by the libFuzzer targets and the
// corpus replay test; never crashes, leaks nothing.
void FuzzObjectSerializer(const uint8_t* data, size_t size);
void FuzzFieldJson(const uint8_t* data, size_t size);

}  // namespace serialtest
