#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace serialtest {

// One fuzz input for each codec: read it as several record types under several settings,
// write back what was read, and read that again. Shared by the libFuzzer targets and the
// corpus replay test; never crashes, leaks nothing. The answer is empty when every text
// written reads back and writes the same text again; otherwise it says where it did not.
std::string FuzzObjectSerializer(const uint8_t* data, size_t size);
std::string FuzzFieldJson(const uint8_t* data, size_t size);

}  // namespace serialtest
