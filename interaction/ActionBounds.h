#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "interaction/IInteractable.h"

namespace engine {
class Collider;
}

namespace Quorvanta::InteractionSystem {

// A volume of a placement: where a carried object may be put down (external) or the
// carried object's own volume (internal). Both sides of a pair carry the same boundsId.
// An external bounds is a drop point that devices snap to.
class ActionBounds : public engine::Behaviour, public IInteractable {
 public:
  QV_CLONEABLE(ActionBounds)

  ActionBounds();
  ActionBounds(const ActionBounds& other);
  ~ActionBounds() override;

  std::vector<engine::Ref<engine::Renderer>> highlights;
  ArgsList interactionArgs;
  SnapPoints snapPoints;
  std::vector<engine::Ref<engine::Collider>> allColliders;
  bool isExternal = true;
  engine::EngineEvent<> BoundsEvent;
  int32_t boundsId = 0;
  bool showGizmo = false;
  std::string filter;

  engine::Behaviour* Object() override { return this; }
  std::vector<engine::Renderer*> Highlights() const override;
  const ArgsList& GetInteractionArgs() const override { return interactionArgs; }
  std::string DeviceSnapFilter() const override { return filter; }
  const SnapPoints* DeviceSnapPoints() const override { return &snapPoints; }
  // With a device: raises BoundsEvent. Always false: bounds get no selection outline.
  bool Highlight(InteractionDevice* device, bool on) override;
  std::shared_ptr<InteractionConfiguration> GetInteractionConfiguration() const override {
    return nullptr;
  }
  bool IsInteractable() const override;
  void BeginInteract(InteractionDevice* /*device*/) override {}
  void UpdateInteract(InteractionDevice* /*device*/, int32_t /*index*/, float /*c*/) override {}
  // A failed placement puts the bounds back in the registry; a completed one takes it out.
  void EndInteract(InteractionDevice* device, int32_t success) override;

  // Stores the filter; an external bounds registers under it.
  void SetFilter(std::string value);
  void SetId(int32_t value) { boundsId = value; }
  void RegisterActionBound();
  // The first collider becomes a trigger, unless it is a non-convex mesh collider.
  void SetupCollider();
  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Quorvanta::InteractionSystem
