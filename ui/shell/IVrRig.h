#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/Delegate.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace Quorvanta::VR {
enum class VrHandedness : int32_t { LEFT = 1, RIGHT = 2 };
}

namespace Quorvanta::UI {

// The persistent VR rig as the floors below it see it (the UI shell, held objects, the
// tool menus and belt): its root, its headset camera, and the actions run after each
// teleport. The rig implements it and installs the lookup when its types register; with
// no lookup installed there is no rig.
class IVrRig {
 public:
  using Finder = IVrRig* (*)();

  virtual ~IVrRig() = default;

  // The rig's root transform.
  virtual engine::Transform* RigRoot() const = 0;
  // The headset camera's object, or null.
  virtual engine::SceneObject* Headset() const = 0;

  // The rig of the loaded scenes, or null.
  static IVrRig* Find();
  static Finder& finder();
  // Run in order after each teleport of the rig; copied before they run, so an action may
  // add another.
  static std::deque<engine::Delegate<>>& OnTeleportCallbacks();
};

}  // namespace Quorvanta::UI
