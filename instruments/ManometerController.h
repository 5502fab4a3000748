/*
 * Declares a component that is only data: fields with defaults, three methods with empty bodies
 * and a remap for its references.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The names are enough for the Ref members below; the source file includes the full types before
// it remaps them.
class WorldSpaceText;

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace Quorvanta::Instruments::ConvertLegacy {

// The older manometer of stored scenes: its fields load and save, it does nothing.
class ManometerController : public engine::Behaviour {
 public:
  QV_CLONEABLE(ManometerController)

  bool windowsClosed = false;
  bool doorsInteriorOpen = false;
  bool doorsExteriorClosed = false;
  int32_t airinfilReading = 0;
  int32_t totalReading = 0;
  int32_t outsideReading = 0;
  int32_t adjustmentFactor = 400;
  int32_t adjustmentFactor2 = -30;
  // Each Ref field of this class, the lists among them, has to appear in RemapRefs as well.
  std::vector<engine::Ref<engine::SceneObject>> windowsList;
  std::vector<engine::Ref<engine::SceneObject>> interiorDoorsList;
  std::vector<engine::Ref<engine::SceneObject>> exteriorDoorsList;
  engine::Ref<engine::SceneObject> blowerDoor;
  engine::Ref<engine::SceneObject> ductBlasterObject;
  engine::Ref<engine::SceneObject> manometerLeft;
  engine::Ref<engine::SceneObject> manometerRight;
  int32_t airLeakageInfiltration = 0;
  int32_t ductLeakageTotal = 0;
  int32_t ductLeakageOutside = 0;
  float toolDistance = 0.31f;
  std::string currentMode = "none";
  engine::Ref<WorldSpaceText> modeLeft;
  engine::Ref<WorldSpaceText> modeRight;
  engine::Ref<WorldSpaceText> valueLeft;
  engine::Ref<WorldSpaceText> valueRight;
  engine::Ref<engine::Camera> mainCamera;
  bool updatedMaterial = false;

  // These three can be called but read and write no field, so a call leaves the readings above as
  // they were loaded or defaulted.
  void UpdateManometer() {}
  void readingSwitch() {}
  void checkDoorsWindows() {}

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::Instruments::ConvertLegacy
