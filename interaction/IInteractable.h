#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Behaviour;
class Renderer;
class Transform;
}  // namespace engine

namespace Quorvanta::InteractionSystem {

class InteractionDevice;
class InteractionConfiguration;
struct InteractionArgs;

// Everything an input device can snap to and interact with.
class IInteractable {
 public:
  using ArgsList = std::vector<std::shared_ptr<InteractionArgs>>;
  using SnapPoints = std::vector<engine::Ref<engine::Transform>>;

  virtual ~IInteractable() = default;

  // The component itself (its scene object and transform).
  virtual engine::Behaviour* Object() = 0;
  // Renderers the device outlines while snapped.
  virtual std::vector<engine::Renderer*> Highlights() const = 0;
  // The ways of interacting offered now, one per transition of the current state.
  virtual const ArgsList& GetInteractionArgs() const = 0;
  // Key of the registry list the object is registered under.
  virtual std::string DeviceSnapFilter() const = 0;
  // Points the device snaps to; null: the object is never registered.
  virtual const SnapPoints* DeviceSnapPoints() const = 0;
  // The device snapped to (on) or left (off) the object; true asks for the selection outline.
  virtual bool Highlight(InteractionDevice* device, bool on) = 0;
  virtual std::shared_ptr<InteractionConfiguration> GetInteractionConfiguration() const = 0;
  virtual bool IsInteractable() const = 0;
  virtual void BeginInteract(InteractionDevice* device) = 0;
  // Progress 0..1 of interaction `interactionIndex`; -1 with 1 for a carried object.
  virtual void UpdateInteract(InteractionDevice* device, int32_t interactionIndex,
                              float completion) = 0;
  // The index of the completed interaction, or -1 for a failed or cancelled one.
  virtual void EndInteract(InteractionDevice* device, int32_t success) = 0;
};

}  // namespace Quorvanta::InteractionSystem
