#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace scenetest {

// One fuzz input through the scene reader: read at once, written back, read time-sliced
// to its end; then the written text read at once (it must give the same document, up to
// single-precision drift) and time-sliced, each in a fresh world. Shared by the libFuzzer
// target and the corpus replay test; never crashes, leaks nothing. The answer is empty
// when all held; otherwise it says what did not.
std::string FuzzSceneReader(const uint8_t* data, size_t size);

}  // namespace scenetest
