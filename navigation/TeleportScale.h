#pragma once

#include "engine/core/Signal.h"

namespace Quorvanta::VR {

// The learner's scale in VR: 1 normally, smaller or larger inside a zoom zone. Views that
// stand in the world at the learner's size (notification windows) read it and follow its
// changes. Each world starts at 1 with no listeners.
class TeleportScale {
 public:
  TeleportScale() = delete;

  static float currentScale();
  // Stores the scale and tells the listeners when it changed.
  static void SetScale(float scale);
  static engine::Signal<float>& onZoomChangedCallback();
};

}  // namespace Quorvanta::VR
