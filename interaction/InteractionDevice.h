#pragma once

#include <string>
#include <vector>

namespace Quorvanta::InteractionSystem {

class IInteractable;

// An input device (pointer, touch, tracked controller) that turns one pointer into
// snapping and interactions. Interactables reach into it directly: they set the snap
// filter while they are carried, read what it is snapped to and holding, and ask it to
// carry them. The state machine comes with the devices.
class InteractionDevice {
 public:
  static constexpr int kProbeToolsLayer = 24;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultLayer = 0;

  virtual ~InteractionDevice() = default;

  // Only interactables registered under this filter are candidates ("" by default).
  std::string snapFilter;
  // The interactables the device is snapped to.
  std::vector<IInteractable*> snaps;
  // The object carried by a placement interaction, or null.
  IInteractable* holding = nullptr;
  // Objects the device carries.
  std::vector<IInteractable*> trackedObjects;

  const std::string& SnapFilter() const { return snapFilter; }
  void SnapFilter(const std::string& filter) { snapFilter = filter; }
  const std::vector<IInteractable*>& Snaps() const { return snaps; }
  IInteractable* Holding() const { return holding; }

  // Sets the device up again (after a scene load or a scenario exit).
  virtual void Setup() {}
  // Starts carrying `tracked`: false when it is carried already; otherwise it leaves the
  // ray casts and the registry.
  virtual bool AddTrackedObject(IInteractable* tracked);
  // Stops carrying `tracked`: false when it is not carried; otherwise it returns to the
  // registry and to its layer.
  virtual bool RemoveTrackedObject(IInteractable* tracked);
  // Runs the device for one frame.
  virtual void Update() {}
  // Tracked controllers only: puts the hand back to its rest pose.
  virtual void ResetHand() {}
  // True for a tracked VR controller, whose hand ClearInteractions resets as well.
  virtual bool isVRController() const { return false; }

  // Forgets `gone` everywhere the device holds it (an interactable being destroyed).
  void Forget(const IInteractable* gone);

 protected:
  // A carried object's scene object goes to the ignore-raycast layer (outside VR a probe
  // tool keeps its layer); it comes back to the probe-tools layer (probes and probe
  // tools) or the default layer: the layer held before is not remembered.
  void SendToIgnoreRaycast(IInteractable* tracked);
  void ReturnToOriginalLayer(IInteractable* tracked);
};

}  // namespace Quorvanta::InteractionSystem
