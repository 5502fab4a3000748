#pragma once

#include "engine/runtime/Application.h"

namespace Quorvanta::VR {

// The process-wide switch between the VR behaviour and the flat (touch, desktop) one. It
// is the engine's start-up setting: set before the first scene component reads it, and
// never changed while the program runs. Unset reads as flat.
class Helpers {
 public:
  Helpers() = delete;

  static bool isVR() { return engine::Application::isVR(); }
};

}  // namespace Quorvanta::VR
