#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "platform/Scene.h"

namespace Quorvanta {

// Travels inside a saved scene and holds the platform record of the scene it was saved
// from; filled by the component reader like any other component. One per open scene: a
// registry created while another exists removes itself (its object stays).
class SceneRegistry : public engine::Behaviour {
 public:
  // The platform's scene record.
  std::shared_ptr<WebPlatform::Scene> scene;

  // The first enabled registry on an active object of the loaded scenes, or null.
  static SceneRegistry* GetRegistry();

  void Awake() override;
};

}  // namespace Quorvanta
