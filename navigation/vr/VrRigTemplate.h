#pragma once

namespace engine {
class SceneObject;
}

namespace Quorvanta::VR {

// The VR rig's template "VR/VrRig": the headset camera with the headset fade, the hand
// camera, a controller template (cloned into the two controllers, each with its teleport
// arc, UI pointer and portal hand trigger), the portal manager, the tool belt and the
// dynamic resolution; and the zoom zones' outline templates.
class VrRigTemplate {
 public:
  VrRigTemplate() = delete;

  static constexpr const char* kPath = "VR/VrRig";

  static void Register();
  // A live rig made from the template and kept across scene loads.
  static engine::SceneObject* Spawn();
};

}  // namespace Quorvanta::VR
