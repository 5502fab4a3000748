#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::ViewHandling {
class InspectionTarget;
}

namespace Quorvanta::BotHands {

// The kinds of recorded input.
enum class EmulationType : int32_t {
  UIClick = 0,
  PGClick = 1,
  SSClick = 2,
  SSDragProbe = 3,
  SSDragPlace = 4,
};

// One recorded input of a training run.
struct BotHandsRecorderEvent {
  EmulationType emType = EmulationType::UIClick;
  // Seconds since the previous recorded input.
  float timeBeforeEvent = 0.0f;
  // A screen position for UI and card clicks, a world position for the scene kinds.
  engine::Vector3 clickPtSS1;
  // The drag target (world position) of the drag kinds.
  engine::Vector3 clickPtSS2;
  int32_t probeIndex = 0;
  // The location name of the inspection target current when the input was made.
  std::string itID;
  std::string toolID;
  float topBarOffset = 0.0f;
  std::string probeName;

  BotHandsRecorderEvent() = default;
  BotHandsRecorderEvent(EmulationType kind, float time,
                        const ViewHandling::InspectionTarget* target, engine::Vector3 first,
                        engine::Vector3 second, int32_t probe, std::string tool, float offset,
                        std::string probeObjectName);
  bool operator==(const BotHandsRecorderEvent& other) const = default;
};

// The recording of a training run, written to and read from "botHandsRecording.json"
// in the working directory: one line holding a JSON array of the events.
class BotHandsRecorder : public SingletonComponent<BotHandsRecorder> {
 public:
  QV_CLONEABLE(BotHandsRecorder)

  static constexpr const char* kFileName = "botHandsRecording.json";
  // The longest wait a replayed event may ask for, seconds.
  static constexpr float kLongestWait = 60.0f;

  // This world's list of events.
  static std::vector<BotHandsRecorderEvent>& emulationEvents();
  static void AddEvent(const BotHandsRecorderEvent& event);
  static const std::vector<BotHandsRecorderEvent>& GetRecorderEvents() { return emulationEvents(); }
  // Writes the list as one JSON line and a line end; false when the file cannot be written.
  static bool SaveFile(const std::filesystem::path& path = kFileName);
  // Replaces the list with the file's events; false (the list left as it was) when the
  // file is missing, does not parse or holds wrong types.
  static bool LoadFile(const std::filesystem::path& path = kFileName);
  // The array text of a list, and a list from such text (none when it does not read).
  static std::string ToJson(const std::vector<BotHandsRecorderEvent>& events);
  static std::optional<std::vector<BotHandsRecorderEvent>> FromJson(const std::string& text);
  // A recorded wait brought into 0..kLongestWait (NaN as 0).
  static float ClampWait(float seconds);
};

}  // namespace Quorvanta::BotHands
