/*
 * Maps a fraction from 0 to 1 onto a timed list of poses and writes the result to the target's
 * local transform. The constructors fix the start pose, then Reset gathers the matching tweens and
 * sums their times. Tween multiplies that sum by the fraction to find the current segment, so
 * totalTime must match the gathered tweens.
 */
#include "interaction/TransitionTweener.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "interaction/Interaction.h"
#include "interaction/TweenerItem.h"

namespace Quorvanta::InteractionSystem {

TransitionTweener::TransitionTweener(Interaction* target, std::optional<std::string> name)
    : interaction(target) {
  if (target != nullptr) {
    startPos = target->transform()->localPosition();
    startRot = target->transform()->localEulerAngles();
  }
  Reset(std::move(name));
}

TransitionTweener::TransitionTweener(Interaction* target, const engine::Transform* basePosition)
    : interaction(target) {
  if (target != nullptr && basePosition != nullptr) {
    // The start pose is later written as a local pose, so a world position has to be brought into
    // the parent's space first; without a parent the two spaces coincide.
    const engine::Transform* parent = target->transform()->parent();
    if (parent != nullptr) {
      startPos = parent->InverseTransformPoint(basePosition->position());
      startRot = parent->InverseTransformDirection(basePosition->eulerAngles());
    } else {
      startPos = basePosition->position();
      startRot = basePosition->eulerAngles();
    }
  }
  Reset(std::nullopt);
}

TransitionTweener::TransitionTweener(Interaction* target, engine::Vector3 position,
                                     engine::Vector3 rotation)
    : interaction(target), startPos(position), startRot(rotation) {
  Reset(std::nullopt);
}

// Guards the loops that index poses and times together and call front() and back(), which need a
// valid path. The flag is shared by all tweens here, so a second bad one is skipped silently.
bool TransitionTweener::Usable(const TweenerItem& tween) {
  if (tween.HasValidPosePath()) return true;
  if (!invalidLogged_) {
    invalidLogged_ = true;
    const Interaction* owner = interaction.get();
    engine::Log::Warning("Pose tween \"" + tween.name + "\" on " +
                         (owner != nullptr ? owner->sceneObject()->name() : std::string("?")) +
                         " has no poses or fewer times than poses; it does not play");
  }
  return false;
}

void TransitionTweener::Reset(std::optional<std::string> newTweenName) {
  tweenName = std::move(newTweenName);
  tweens.clear();
  if (Interaction* owner = interaction.get()) {
    for (const auto& tween : owner->tweenList) {
      if (!tween) continue;
      // An unset name and an empty one select the same tweens.
      const bool matches = tweenName ? tween->name == *tweenName : tween->name.empty();
      if (matches) tweens.push_back(tween);
    }
  }
  CalculateTotalTime();
}

void TransitionTweener::CalculateTotalTime() {
  totalTime = 0.0f;
  for (const auto& tween : tweens) {
    if (tween->Type != TweenerItem::TweenType::Pose || !Usable(*tween)) continue;
    for (size_t i = 0; i < tween->poses.size(); ++i)
      totalTime += tween->poseTransitionTimes[i];
  }
}

void TransitionTweener::SetToStart(Interaction* target) const {
  if (target == nullptr) return;
  target->transform()->localPosition(startPos);
  target->transform()->localEulerAngles(startRot);
}

void TransitionTweener::SetToEnd(Interaction* target, const std::string& name) const {
  if (target == nullptr) return;
  // Searches the target's own list instead of the gathered tweens, so it works for any name
  // without a Reset.
  for (const auto& tween : target->tweenList) {
    if (!tween || tween->name != name || tween->Type != TweenerItem::TweenType::Pose) continue;
    const ActionPose* last = tween->GetFinalPose();
    if (last == nullptr) continue;
    target->transform()->localPosition(last->position);
    target->transform()->localEulerAngles(last->rotation);
  }
}

void TransitionTweener::Tween(Interaction* target, const std::string& name, float amt) {
  if (target == nullptr) return;
  // Gathers again only when the name changes; after edits to the owner's list or to pose times
  // under the same name, Reset must be called to refresh tweens and totalTime.
  if (!tweenName || *tweenName != name) Reset(name);
  const float t = totalTime * amt;
  engine::Vector3 fromPos = startPos;
  engine::Vector3 fromRot = startRot;
  engine::Vector3 toPos = target->transform()->localPosition();
  engine::Vector3 toRot = target->transform()->localEulerAngles();
  // Stays 0 when no usable pose tween is found, which puts the target at the start pose.
  float f = 0.0f;
  for (const auto& tween : tweens) {
    if (tween->Type != TweenerItem::TweenType::Pose || !Usable(*tween)) continue;
    const std::vector<ActionPose>& poses = tween->poses;
    // At the full fraction t equals the whole time, so the strict comparison below would find no
    // segment; the last pose is taken directly.
    if (amt >= 1.0f) {
      toPos = poses.back().position;
      toRot = poses.back().rotation;
      f = 1.0f;
      continue;
    }
    toPos = poses.front().position;
    toRot = poses.front().rotation;
    float b = 0.0f;
    for (size_t i = 0; i < poses.size(); ++i) {
      const float a = b + tween->poseTransitionTimes[i];
      // With times 1 and 3 and amt 0.5, t is 2: the first segment ends at 1 and is passed, the
      // second ends at 4, so f = (2 - 1) / (4 - 1), a third of the way from pose 0 to pose 1. For
      // non-negative amt and times, the strict test also passes over zero-length segments, which
      // would divide by zero.
      if (a > t) {
        if (i > 0) {
          fromPos = poses[i - 1].position;
          fromRot = poses[i - 1].rotation;
        }
        toPos = poses[i].position;
        toRot = poses[i].rotation;
        f = (t - b) / (a - b);
        break;
      }
      b = a;
    }
  }
  const float k = std::clamp(f, 0.0f, 1.0f);
  target->transform()->localPosition(fromPos + (toPos - fromPos) * k);
  target->transform()->localRotation(engine::Quaternion::Lerp(engine::Quaternion::Euler(fromRot),
                                                              engine::Quaternion::Euler(toRot), k));
}

}  // namespace Quorvanta::InteractionSystem
