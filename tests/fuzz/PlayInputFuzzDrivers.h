#pragma once

#include <cstddef>
#include <cstdint>

namespace playfuzz {

// One fuzz input through a reader of what a play takes in besides its store. Shared by the
// libFuzzer targets and the corpus replay tests; none crashes, leaks or grows without
// bound. Each starts from a fresh engine world.

// A learner file: read as `play --learner` reads it, and its steps run in a world with no
// scenario (they find nothing), for at most a few hundred frames.
void FuzzLearnerFile(const uint8_t* data, size_t size);
// A bot recording ("botHandsRecording.json"): read, and what was read written and read
// again to the same events.
void FuzzBotRecording(const uint8_t* data, size_t size);
// A regression recording: read, and what was read written and read again to the same
// events.
void FuzzRegressionRecording(const uint8_t* data, size_t size);
// A language's translations document, fetched by the language load, and a scene language
// document; every translation then looked up and its variant sections resolved.
void FuzzTranslations(const uint8_t* data, size_t size);
// Messages from the launcher page: each line of the input is a navigation of the page
// (a "fennowick://" message or another address), sent to a started launcher home.
void FuzzLauncherMessages(const uint8_t* data, size_t size);

}  // namespace playfuzz
