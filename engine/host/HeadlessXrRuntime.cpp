/*
 * Forwards poses, controllers and haptics to the current Input state and keeps only the running
 * flag and the call counters itself.
 */
#include "engine/host/HeadlessXrRuntime.h"

#include "engine/input/Input.h"

namespace engine {

bool HeadlessXrRuntime::Start() {
  ++startCalls_;
  // A refused start also clears a running flag left by an earlier success.
  running_ = startSucceeds_;
  return running_;
}

void HeadlessXrRuntime::Stop() {
  ++stopCalls_;
  running_ = false;
}

const XRPose& HeadlessXrRuntime::headPose() const {
  return Input::headPose();
}

const XRControllerState& HeadlessXrRuntime::controller(XRHand hand) const {
  return Input::controller(hand);
}

void HeadlessXrRuntime::SendHapticImpulse(XRHand hand, float amplitude, float duration) {
  Input::SendHapticImpulse(hand, amplitude, duration);
}

}  // namespace engine
