#include "interaction/TouchDevice.h"

#include "interaction/MouseWrapper.h"
#include "interaction/OutlineManager.h"

namespace Quorvanta::InteractionSystem {

TouchDevice::TouchDevice(engine::Camera* camera) : MouseDevice(camera) {
  OutlineManager::alphaSpeed() = 100.0f;
}

void TouchDevice::Update() {
  if (!EnsureCamera()) return;
  OutlineManager::Update(true, deviceIndex);
  inputPosition = MouseWrapper::mousePosition();
  if (state != State::Interaction) orbitAllowed_ = true;
  if (HasInspectionCamera()) {
    const bool hoverUI = PointerOverUI();
    const float pressure = MouseWrapper::mousePressure();
    if (hoverUI || clickingUI) {
      clickingUI = true;
      // A lifted finger that touched UI parks the shared pointer in the corner.
      if (pressure < 0.1f) {
        MouseWrapper::mousePosition() = engine::Vector3();
        clickingUI = false;
      }
    }
    if (state != State::Search) {
      RunStateMachine(hoverUI, pressure);
      if (state == State::PostInteraction) MouseWrapper::mousePosition() = engine::Vector3();
    }
    if (state == State::Search) {
      // No hover on a touch screen: snap as if hovered, then press in the same frame.
      if (pressure > 0.8f) RunStateMachine(hoverUI, 0.0f);
      RunStateMachine(hoverUI, pressure);
    }
    CancelDraggedPress(dragThreshold);
  }
  const std::vector<IInteractable*> carried = trackedObjects;
  for (IInteractable* tracked : carried)
    TrackObject(tracked);
}

}  // namespace Quorvanta::InteractionSystem
