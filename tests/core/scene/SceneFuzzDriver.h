#pragma once

#include <cstddef>
#include <cstdint>

namespace scenetest {

// One fuzz input through the scene reader: read at once, written back, read time-sliced
// to its end, and the written text read again, each in a fresh world. Shared by the
// libFuzzer target and the corpus replay test; never crashes, leaks nothing.
void FuzzSceneReader(const uint8_t* data, size_t size);

}  // namespace scenetest
