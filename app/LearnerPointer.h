#pragma once

#include <optional>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace Quorvanta::InteractionSystem {
class IInteractable;
}  // namespace Quorvanta::InteractionSystem

namespace Quorvanta::App {

class LearnerContext;

// How a scripted learner reaches the scene: objects by path, their screen points, and the
// pointer written as automated players write it. A click places the pointer, presses on
// the next frame and releases on the one after; a drag presses, moves to its end point
// 0.1 s later and releases (or keeps pressing) 0.2 s after that.
class LearnerPointer {
 public:
  // The object at `path` ("/Furnace/Door panel", the leading "/" optional) in the loaded
  // scenes, active or not; null when there is none.
  static engine::SceneObject* FindObject(const std::string& path);
  // The first interactable component on the object, or null.
  static InteractionSystem::IInteractable* InteractableOn(const engine::SceneObject& object);
  // The screen point of the interactable's first snap point, seen by the pointer device's
  // camera (the main camera without one); none without a point or a camera, or when the
  // point is behind the camera.
  static std::optional<engine::Vector3> ScreenPoint(const InteractionSystem::IInteractable& target);
  // The screen point of a world point, as ScreenPoint projects it; none without a camera
  // or behind it.
  static std::optional<engine::Vector3> ScreenPointOf(const engine::Vector3& world);
  // What a pointer step aims at: the object at `path`, its interactable and the screen
  // point of its first snap point; `failure` says which is missing, empty when none is.
  struct Aim {
    engine::SceneObject* object = nullptr;
    InteractionSystem::IInteractable* target = nullptr;
    engine::Vector3 point;
    std::string failure;
  };
  static Aim AimAt(const std::string& path);
  // The current state's name of an interactable object; empty for other interactables.
  static std::string StateOf(const InteractionSystem::IInteractable& target);

  static void Click(const engine::Vector3& point, LearnerContext& context);
  static void Drag(const engine::Vector3& from, const engine::Vector3& to, bool keepPressing,
                   LearnerContext& context);
  // Drags `grabbed` onto the screen point `to` as a finger does, through the pointer
  // device, from the first spot of `grip` (its centre, corners and face middles, in world
  // space) where the device resting there is offered `grabbed`; false, with nothing
  // pressed, when no spot is (the press would take something else, such as the tool a
  // probe hangs on).
  // The first spot of `grip` (as DragInteractable tries them) where the pointer device
  // resting there is offered `grabbed`, the pointer left resting there; none, with the
  // pointer given back, when no spot is.
  static std::optional<engine::Vector3> OfferedSpot(const InteractionSystem::IInteractable& grabbed,
                                                    const engine::Bounds& grip,
                                                    LearnerContext& context);
  static bool DragInteractable(const InteractionSystem::IInteractable& grabbed,
                               const engine::Bounds& grip, const engine::Vector3& to,
                               LearnerContext& context);
  // Places the pointer at `point` without pressing and keeps it there: the pointer rests
  // until the next click or drag moves it.
  static void Rest(const engine::Vector3& point, double seconds, LearnerContext& context);
  // Gives the pointer back to the platform input (after a drag that kept pressing).
  static void Release(LearnerContext& context);
};

}  // namespace Quorvanta::App
