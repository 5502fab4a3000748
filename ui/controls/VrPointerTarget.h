#pragma once

#include <functional>

namespace engine {
class SceneObject;
}

namespace Quorvanta::UI {

// Makes a UI control pointable by the VR controllers' lasers. The shell stands below the
// VR rig, which installs how a control becomes a laser target (a collider the beam hits)
// when its types register; outside VR, and before that, `Make` does nothing.
class VrPointerTarget {
 public:
  using Maker = std::function<void(engine::SceneObject&)>;

  static void Install(Maker maker);
  // In VR, makes the object a target of the lasers; nothing for a null object.
  static void Make(engine::SceneObject* object);
};

}  // namespace Quorvanta::UI
