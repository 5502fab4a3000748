#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "interaction/InteractionAffordance.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace Quorvanta::InteractionSystem {

class IInteractable;
class InteractionDevice;
struct PushPullTwistArgs;

// A follower attached to a device (a tool): told of every snap and unsnap, moved every
// frame while the device searches or is snapped.
class IInteractorSnap {
 public:
  virtual ~IInteractorSnap() = default;
  virtual void SnapTo(IInteractable* snap) = 0;
  virtual void UnSnap() = 0;
  virtual void UpdatePosition(InteractionDevice* machine) = 0;
};

// An input device (pointer, touch, tracked controller) that turns one pointer into
// snapping and interactions. Interactables reach into it directly: they set the snap
// filter while they are carried, read what it is snapped to and holding, and ask it to
// carry them. The state machine comes with the devices.
class InteractionDevice {
 public:
  static constexpr int kProbeToolsLayer = 24;
  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultLayer = 0;
  // A snapped device begins an interaction above this pressure.
  static constexpr float inputStartThreshold = 0.88f;
  // Below this pressure the input counts as released.
  static constexpr float inputEndThreshold = 0.75f;
  // A released interaction succeeds above this progress.
  static constexpr float completionThreshold = 0.25f;
  // An interactable with one interaction kind completes without release above this.
  static constexpr float autocompleteThreshold = 0.95f;
  static constexpr float postInteractionTime = 1.0f;

  enum class State : int32_t { Search = 0, Snapped = 1, Interaction = 2, PostInteraction = 3 };

  virtual ~InteractionDevice() = default;

  State state = State::PostInteraction;
  // Clock time of the last unsnap that left nothing held.
  float unSnapTime = 0.0f;
  // The device's slot in the outline highlighter.
  int32_t deviceIndex = 0;
  // Device position at the start of an interaction; the shake measurement moves it.
  engine::Vector3 prevPosition;
  // Show the snap line on the next run of the machine.
  bool enableLineRenderer = false;
  // The snap line is shown.
  bool lineVisible = false;
  // The held object was attached without pointer input: measured as fully pressed.
  bool manuallySnapped = false;
  // The controller's up vector at snap time (the VR twist reference).
  engine::Vector3 snapRotation;
  // The line from the pointer to the snapped object, and its colour. The line object and
  // the hint display are made by the first Setup and kept across scene loads.
  engine::Ref<engine::LineRenderer> snapLineRenderer;
  engine::Color blobColor{0.0f, 1.0f, 0.0f, 0.3f};
  engine::Ref<InteractionAffordance> affordance;
  std::vector<IInteractorSnap*> interactorSnaps;

  State GetState() const { return state; }
  void AddInteractorSnap(IInteractorSnap* snap);
  void RemoveInteractorSnap(IInteractorSnap* snap);

  // Only interactables registered under this filter are candidates ("" by default).
  std::string snapFilter;
  // The interactables the device is snapped to.
  std::vector<IInteractable*> snaps;
  // The object carried by a placement interaction, or null.
  IInteractable* holding = nullptr;
  // Objects the device carries.
  std::vector<IInteractable*> trackedObjects;
  // The part of a snapped interactable that took the last press (IPartPressHandler), or null.
  engine::Ref<engine::Collider> pressedPart;

  const std::string& SnapFilter() const { return snapFilter; }
  void SnapFilter(const std::string& filter) { snapFilter = filter; }
  const std::vector<IInteractable*>& Snaps() const { return snaps; }
  IInteractable* Holding() const { return holding; }

  // Sets the device up again (after a scene load or a scenario exit): nothing snapped,
  // held or carried, the filter "", in PostInteraction.
  virtual void Setup();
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
  // One frame of the machine, fed with whether the pointer is over screen UI and the
  // input pressure (0 released, 1 pressed).
  void RunStateMachine(bool hoverUI, float inputPressure);
  virtual void SnapTo(IInteractable* snap);
  void UnSnap(bool endInteract = true);
  void UnHold();
  virtual void BeginInteraction(IInteractable* snap, bool placement);
  void EndInteraction(IInteractable* objToEnd, bool success, int32_t interactionIndex);
  // Measures every interaction kind `snap` offers, reports the one closest to completion
  // and ends the interaction on auto-completion or release.
  void UpdateInteractionPercent(IInteractable* snap, float inputPressure);
  bool StillCloseEnough();
  bool CanSnapTo(IInteractable* interactable) const;

  // Progress 0..1 of a push-pull, the twist angle in degrees, the device position.
  virtual float GetPushPullCompletion(const PushPullTwistArgs& args);
  virtual float GetTwistAngle(const PushPullTwistArgs& args);
  virtual engine::Vector3 GetPosition() { return {}; }
  // The projection of P - A on A->B over |AB| (not clamped); 0 for A equal to B.
  static float GetPercentTraveled(const engine::Vector3& a, const engine::Vector3& b,
                                  const engine::Vector3& p);
  virtual IInteractable* GetClosest() { return nullptr; }
  // The first collider under the pointer, for presses on parts; null for devices without
  // a screen pointer.
  virtual engine::Collider* PartUnderPointer() { return nullptr; }
  // Offers a press to the part under the pointer when it lies below a snapped
  // interactable's object that handles part presses; true when the part took it (the
  // device then unsnaps without beginning an interaction).
  bool PressPart();
  virtual bool CheckCloseEnough(IInteractable* snap);
  virtual void UpdateSnapBlob();

  // The first snappable interactable the ray finds within `dist` on `layers` (or through
  // its proxy); with raycastAll also the nearest one seen through colliders that do not
  // block it. Null when none.
  IInteractable* FindRaycastInteraction(const engine::Ray& ray, int32_t layers, bool raycastAll,
                                        float dist);
  // The see-through pass: the nearest hit on getClosestMask whose interactable does not
  // block by colliders (or that stands in through a proxy).
  IInteractable* SeeThroughPass(const engine::Ray& ray, float dist);
  // Whether `snap` is what those passes find.
  bool CheckInteractionFromRay(const engine::Ray& ray, int32_t layers, IInteractable* snap,
                               bool raycastAll, float dist);
  // The first interactable on `object` that passes CanSnapTo, or null.
  IInteractable* FirstSnappable(engine::SceneObject* object) const;
  // The layers "Default", "ProbeTools" and "Occluder"; the layer "ProbeTools".
  int32_t getClosestMask() const;
  int32_t probeTools() const;

  engine::Vector3 blobTargetPosition;
  // The snap line's four points, from the far end to the pointer.
  void SetLinePositions(const std::array<engine::Vector3, 4>& points);
  void ShowLine(bool visible);

  // A carried object's scene object goes to the ignore-raycast layer (outside VR a probe
  // tool keeps its layer); it comes back to the probe-tools layer (probes and probe
  // tools) or the default layer: the layer held before is not remembered.
  void SendToIgnoreRaycast(IInteractable* tracked);
  void ReturnToOriginalLayer(IInteractable* tracked);
  // A debugging caption of what the ray hit; devices show none.
  void SetRaycastText(const std::string& text) { (void)text; }
};

}  // namespace Quorvanta::InteractionSystem
