#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace Quorvanta::InteractionSystem {

class IInteractable;
class InteractionDevice;

// A device's hint display: quads showing how the snapped object is operated (push-pull,
// twist, placement, shake). Made from the template "Graphics/InteractionAffordance", one
// per device. No snap is ever set on it, so its quads stay hidden.
class InteractionAffordance : public engine::Behaviour {
 public:
  QV_CLONEABLE(InteractionAffordance)

  static constexpr const char* kTemplate = "Graphics/InteractionAffordance";

  engine::Ref<engine::Texture2D> pushPull;
  engine::Ref<engine::Texture2D> twist;
  engine::Ref<engine::Texture2D> placement;
  engine::Ref<engine::Texture2D> shake;
  bool worldSpace = false;
  IInteractable* snap = nullptr;
  engine::Ref<engine::SceneObject> quadTemplate;
  std::vector<engine::Ref<engine::Transform>> quads;
  std::vector<engine::Ref<engine::MeshRenderer>> rends;
  InteractionDevice* device = nullptr;

  void SnapTo(IInteractable* /*target*/, bool /*inWorld*/, InteractionDevice* /*by*/) {}
  // Forgets the snap and hides every quad.
  void Unsnap();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
};

}  // namespace Quorvanta::InteractionSystem
