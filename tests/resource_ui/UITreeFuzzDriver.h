#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvanta::Tests {

// One fuzz input as the scene's UI document of a fresh world: the loader reads it and
// builds the record trees, every bar button's window is opened and laid out for a few
// frames, and the tree walks run over every record. False when the load never finished.
// Shared by the libFuzzer target and the corpus replay test.
bool FuzzUITree(const uint8_t* data, size_t size);

}  // namespace Quorvanta::Tests
