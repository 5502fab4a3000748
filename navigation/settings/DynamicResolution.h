#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace Quorvanta::Navigation {

// Lowers and raises the headset's eye-texture resolution scale from the GPU frame time:
// every updateRate seconds the window's average decides a step down or up; a dropped
// frame steps down twice at once and starts a new window.
class DynamicResolution : public engine::Behaviour {
 public:
  QV_CLONEABLE(DynamicResolution)

  float gpuTimeThreshold = 6.0f;
  float currentRenderScale = 1.0f;
  float updateRate = 0.2f;
  float upgradeAmount = 0.05f;
  float downgradeAmount = 0.2f;
  float minimumResolution = 0.6f;
  float maximumResolution = 1.0f;
  // Its parent shows the figures once P and M are pressed together.
  engine::Ref<engine::Text> debugText;
  float lastUpdate = 0.0f;
  float avgGpuTime = 0.0f;
  int gpuTimeAmt = 0;
  float avgDeltaTime = 0.0f;
  int frameAmount = 0;
  int totalDroppedFrames = 0;

  // The figures as the debug text shows them.
  static std::string DebugText(float scale, int droppedFrames, float gpu, float frameTime);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Apply(float scale);
  void ResetWindow(float now);
};

}  // namespace Quorvanta::Navigation
