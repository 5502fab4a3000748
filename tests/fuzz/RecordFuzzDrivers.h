#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace recordfuzz {

// One fuzz input through a reader of outside records. Shared by the libFuzzer targets
// and the corpus replay tests; none crashes, leaks or grows without bound.

// The electrical system definition: read, and what was read written and read again.
void FuzzSystemDefinition(const uint8_t* data, size_t size);
// A "ScenarioParameters" document: read, each value looked up and read as the
// parameters' typed values.
void FuzzScenarioParameters(const uint8_t* data, size_t size);
// A launch-details record, read as the activity context reads it.
void FuzzLaunchRecord(const uint8_t* data, size_t size);
// A request to the local platform's store in `store` (a copy of a sample store): the
// input's first line is "<METHOD> <target>", the rest its body, sent with an author's
// session and without one.
void FuzzStoreRequest(const std::filesystem::path& store, const uint8_t* data, size_t size);

// A house JSON document: read, and when it reads opened in the house builder's host and
// drawn, as `quorvanta house --house` does.
void FuzzHouseJson(const uint8_t* data, size_t size);

}  // namespace recordfuzz
