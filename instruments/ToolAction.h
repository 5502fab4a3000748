#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "interaction/ActionObject.h"

namespace engine {
class Collider;
}

namespace Quorvanta::Instruments {

// A step that a tool completes by being brought onto it: it is registered under the
// tool's name, so it is one of the interactables the tool device offers while that tool
// is held.
class ToolAction : public InteractionSystem::ActionObject {
 public:
  QV_CLONEABLE(ToolAction)

  ToolAction();
  ToolAction(const ToolAction& other);

  engine::Ref<engine::Collider> plane;
  std::string toolName;

  std::string DeviceSnapFilter() const override { return toolName; }
  bool Highlight(InteractionSystem::InteractionDevice* device, bool on) override;
  // Any result but -1 (a cancelled interaction) finishes the step.
  void EndInteract(InteractionSystem::InteractionDevice* device, int32_t success) override;
  // The arguments of the constructor stay.
  void GenerateInteractionArgs() override {}

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  bool RegistersWhenEnabled() const override { return true; }
  bool RegistersWithoutTransitions() const override { return true; }
};

}  // namespace Quorvanta::Instruments
