#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::Navigation {

// Keeps its object active only on the listed platforms (none listed: nowhere).
class PlatformSpecificObject : public engine::Behaviour {
 public:
  QV_CLONEABLE(PlatformSpecificObject)

  std::vector<engine::PlatformKind> platforms;

 protected:
  void Awake() override;
};

// Keeps its object active everywhere but on the listed platforms.
class DisableForRuntimePlatform : public engine::Behaviour {
 public:
  QV_CLONEABLE(DisableForRuntimePlatform)

  std::vector<engine::PlatformKind> platformsToDisable;

 protected:
  void Awake() override;
};

// A scene component without behaviour.
class FPSTracker : public engine::Behaviour {
 public:
  QV_CLONEABLE(FPSTracker)
};

}  // namespace Quorvanta::Navigation
