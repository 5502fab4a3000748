/*
 * Feeds raw bytes to the scene reader in its immediate and its time-sliced mode, resetting the
 * engine before each read so that no objects carry over.
 */
#include "tests/core/scene/SceneFuzzDriver.h"

#include <string>
#include <string_view>

#include "core/SerializeDeserialize.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/scene/SceneManager.h"

namespace scenetest {

namespace {

using SD = Quorvanta::SerializeDeserialize;

void ReadTimeSliced(std::string_view text) {
  engine::Engine::Reset();
  if (SD::DeserializeScene(text, /*loadAsync=*/true)) {
    // A time-sliced load advances only while frames run.
    engine::Player::RunUntil([] { return !SD::IsLoading(); }, 16);
  }
}

}  // namespace

void FuzzSceneReader(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::LogCapture quiet;
  engine::Engine::Reset();
  std::string written;
  if (SD::DeserializeScene(text, /*loadAsync=*/false)) {
    engine::Player::Run(2);
    written = SD::SerializeScene(engine::SceneManager::GetActiveScene());
  }
  ReadTimeSliced(text);
  // The text is empty when the first read was refused, so there is nothing to read again.
  if (!written.empty()) ReadTimeSliced(written);
  engine::Engine::Reset();
  // The reader's statics live outside the engine, so they are cleared separately for the next
  // input.
  SD::CleanStaticVars();
  SD::IsLoading(false);
}

}  // namespace scenetest
