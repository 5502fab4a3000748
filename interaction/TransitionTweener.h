#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Quorvanta::InteractionSystem {

class Interaction;
class TweenerItem;

// Places an object along the pose path of a transition's tween name at the fraction of
// the gesture that the device reports, so that the object follows a drag.
class TransitionTweener {
 public:
  // Start pose: the object's local pose now; tweens of `tweenName`.
  TransitionTweener(Interaction* interaction, std::optional<std::string> tweenName);
  // Start pose taken from another transform, in the object's parent space.
  TransitionTweener(Interaction* interaction, const engine::Transform* basePosition);
  // Start pose given as local position and Euler angles.
  TransitionTweener(Interaction* interaction, engine::Vector3 position, engine::Vector3 rotation);

  engine::Ref<Interaction> interaction;
  // None: unset (matches only tweens without a name).
  std::optional<std::string> tweenName;
  engine::Vector3 startPos;
  engine::Vector3 startRot;
  float totalTime = 0.0f;
  std::vector<std::shared_ptr<TweenerItem>> tweens;

  // Holds the object's tweens named `newTweenName` (exact) and sums their pose times.
  void Reset(std::optional<std::string> newTweenName);
  void CalculateTotalTime();
  void SetToStart(Interaction* target) const;
  // The last pose of every pose tween of that name in the object's list (the last wins).
  void SetToEnd(Interaction* target, const std::string& name) const;
  // Places the object at fraction `amt` of the pose path.
  void Tween(Interaction* target, const std::string& name, float amt);

 private:
  // Pose tweens that break the pose-path rule are skipped, logged once per tweener.
  bool Usable(const TweenerItem& tween);
  bool invalidLogged_ = false;
};

}  // namespace Quorvanta::InteractionSystem
