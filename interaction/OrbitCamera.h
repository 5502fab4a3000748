#pragma once

namespace Quorvanta::InteractionSystem {

// The scenario's desktop and touch camera as the pointer devices, held objects and tools
// use it: whether the pointer is over the screen UI and whether the learner may orbit.
// The inspection camera implements it and installs the lookup when its types register;
// with no lookup installed there is no camera.
class OrbitCamera {
 public:
  using Finder = OrbitCamera* (*)();

  virtual ~OrbitCamera() = default;

  // True when the pointer is over a screen-space UI element.
  virtual bool PointerOverUI() const = 0;
  virtual bool OrbitAllowed() const = 0;
  virtual void OrbitAllowed(bool allow) = 0;

  // The camera of the loaded scenes, or null.
  static OrbitCamera* Find();
  // Outside VR and when the camera exists, sets whether the learner may orbit.
  static void ToggleAllowOrbiter(bool allow);
  static Finder& finder();
};

}  // namespace Quorvanta::InteractionSystem
