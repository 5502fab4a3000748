#pragma once

#include "engine/input/XRDevice.h"

namespace engine {

// Per-frame figures of the XR compositor.
struct XrStatistics {
  int droppedFrames = 0;
  // Whether the compositor gave the GPU time of the last frame, and that time.
  bool gpuTimeReported = false;
  float gpuTimeMs = 0.0f;
};

// The XR runtime: the headset session, the tracked rig and its controllers, haptics,
// and the compositor's figures.
class IXrRuntime {
 public:
  virtual ~IXrRuntime() = default;

  // Starts the session; false when no headset could be started.
  virtual bool Start() = 0;
  virtual void Stop() = 0;
  virtual bool isRunning() const = 0;

  virtual const XRPose& headPose() const = 0;
  virtual const XRControllerState& controller(XRHand hand) const = 0;
  virtual void SendHapticImpulse(XRHand hand, float amplitude, float duration) = 0;

  virtual XrStatistics statistics() const = 0;
  virtual float eyeTextureResolutionScale() const = 0;
  virtual void eyeTextureResolutionScale(float value) = 0;
};

}  // namespace engine
