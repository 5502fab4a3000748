#pragma once

#include "engine/host/IXrRuntime.h"

namespace engine {

// The XR runtime without a headset. Poses, controllers and buttons are what drivers
// wrote into the input state (engine::Input), haptic pulses are recorded there; the
// runtime records starts and stops, and a driver sets whether a start succeeds and
// the compositor's figures.
class HeadlessXrRuntime final : public IXrRuntime {
 public:
  bool Start() override;
  void Stop() override;
  bool isRunning() const override { return running_; }

  const XRPose& headPose() const override;
  const XRControllerState& controller(XRHand hand) const override;
  void SendHapticImpulse(XRHand hand, float amplitude, float duration) override;

  XrStatistics statistics() const override { return statistics_; }
  float eyeTextureResolutionScale() const override { return eyeScale_; }
  void eyeTextureResolutionScale(float value) override { eyeScale_ = value; }

  // Driver.
  void SetStartSucceeds(bool succeeds) { startSucceeds_ = succeeds; }
  void SetStatistics(const XrStatistics& value) { statistics_ = value; }
  int startCalls() const { return startCalls_; }
  int stopCalls() const { return stopCalls_; }

 private:
  bool running_ = false;
  bool startSucceeds_ = true;
  int startCalls_ = 0;
  int stopCalls_ = 0;
  XrStatistics statistics_;
  float eyeScale_ = 1.0f;
};

}  // namespace engine
