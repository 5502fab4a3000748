/*
 * Describes single tweens and breaks pose tweens down into elementary ones.
 * GetAllTweensFromPoseTween walks the pose path, keeping a running delay and the previous pose,
 * and hands each pair of poses to GetAllTweensFromOnePoseTransition. That method emits a rotation,
 * position or scale tween for each channel that differs and calls itself for child poses. The
 * results are plain items with a target, a time and a delay; nothing here plays them.
 */
#include "interaction/TweenerItem.h"

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/math/NumberFormat.h"
#include "engine/math/Quaternion.h"
#include "interaction/VectorText.h"

namespace Quorvanta::InteractionSystem {

namespace {

const char* TypeName(TweenerItem::TweenType type) {
  switch (type) {
    case TweenerItem::TweenType::Position:
      return "Position";
    case TweenerItem::TweenType::Rotation:
      return "Rotation";
    case TweenerItem::TweenType::Scale:
      return "Scale";
    case TweenerItem::TweenType::RotateBy:
      return "RotateBy";
    case TweenerItem::TweenType::TranslateBy:
      return "TranslateBy";
    case TweenerItem::TweenType::Pose:
      return "Pose";
    case TweenerItem::TweenType::Color:
      return "Color";
    case TweenerItem::TweenType::Blend:
      return "Blend";
  }
  return "Unknown";
}

// Builds the elementary items, whose shared name "Dummy" does not tell them apart; type and target
// do.
std::shared_ptr<TweenerItem> Dummy(const engine::Vector3& from, const engine::Vector3& to,
                                   float time, float delay,
                                   const engine::Ref<engine::Transform>& target,
                                   TweenerItem::TweenType type) {
  auto tween = std::make_shared<TweenerItem>(from, to, "Dummy", true, time, type);
  tween->delayTime = delay;
  tween->target = target;
  return tween;
}

}  // namespace

// An explicit start value is given, so starting from the current value, on by default, is switched
// off.
TweenerItem::TweenerItem(engine::Vector3 startValue, engine::Vector3 endValue,
                         std::string tweenName, bool forward, float time, TweenType tweenType)
    : alwaysStartFromCurrent(false),
      Type(tweenType),
      start(startValue),
      end(endValue),
      name(std::move(tweenName)),
      transitionTime(time),
      isForward(forward) {}

TweenerItem::TweenerItem(engine::Color startValue, engine::Color endValue, std::string tweenName,
                         bool forward, float time)
    : Type(TweenType::Color),
      startColor(startValue),
      endColor(endValue),
      name(std::move(tweenName)),
      transitionTime(time),
      isForward(forward),
      propertyName("_Color") {}

// The pointer refers into poses and becomes invalid when that vector grows or is reassigned.
const ActionPose* TweenerItem::GetFinalPose() const {
  return poses.empty() ? nullptr : &poses.back();
}

bool TweenerItem::HasValidPosePath() const {
  return !poses.empty() && poseTransitionTimes.size() >= poses.size();
}

std::string TweenerItem::ToString() const {
  // A missing target gives an empty name, so the text can be built for an item that is not bound
  // yet.
  const engine::Transform* t = target.get();
  const std::string targetName = t != nullptr ? t->sceneObject()->name() : "";
  return std::string(TypeName(Type)) + " Tween: " + targetName + " moves from " +
         VectorText(start) + " to " + VectorText(end) + ". It takes " +
         engine::NumberFormat::General(transitionTime) + " sec. starting at " +
         engine::NumberFormat::General(delayTime) + ".";
}

std::shared_ptr<TweenerItem> TweenerItem::FindByDelayedTime(
    std::vector<std::shared_ptr<TweenerItem>>& list, bool isLowest) {
  if (list.empty()) return nullptr;
  if (list.size() == 1) return list[0];
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    // Reorders the caller's own list. Delays 3, 1, 2 become 1, 3, 2 and then 1, 2, 3: with no null
    // entries, one pass carries the longest delay to the back. Pairs with a null entry are left as
    // they are.
    if (list[i] && list[i + 1] && list[i]->delayTime > list[i + 1]->delayTime)
      std::swap(list[i], list[i + 1]);
  }
  return isLowest ? list.front() : list.back();
}

std::vector<std::shared_ptr<TweenerItem>> TweenerItem::GetAllTweensFromPoseTween(
    TweenerItem& poseTween, const ActionPose& startingPose) {
  std::vector<std::shared_ptr<TweenerItem>> result;
  if (poseTween.Type != TweenType::Pose) return result;
  ActionPose previous = startingPose;
  float delay = poseTween.delayTime;
  for (size_t i = 0; i < poseTween.poses.size(); ++i) {
    // A pose path with fewer times than poses stops where its times end.
    if (i >= poseTween.poseTransitionTimes.size()) break;
    ActionPose& pose = poseTween.poses[i];
    // Writes into the pose tween itself, so the filled-in targets remain after the call. The
    // target is needed because this pose is the start of the next segment, and the elementary
    // tweens take their target from the start pose.
    if (!pose.poseTarget) pose.poseTarget = startingPose.poseTarget;
    if (!pose.childrenHaveTargets) pose.AddTargetsToChildren();
    const float time = poseTween.poseTransitionTimes[i];
    for (auto& tween : GetAllTweensFromOnePoseTransition(previous, pose, time, delay))
      result.push_back(std::move(tween));
    previous = pose;
    // Each segment begins when the one before it ends: a delay of 1 with times 2 and 3 starts the
    // segments at 1 and 3.
    delay += time;
  }
  return result;
}

std::vector<std::shared_ptr<TweenerItem>> TweenerItem::GetAllTweensFromOnePoseTransition(
    const ActionPose& from, const ActionPose& to, float transitionTime, float delay) {
  std::vector<std::shared_ptr<TweenerItem>> result;
  engine::Vector3 startRotation = from.rotation;
  // The round trip through a quaternion can give different angles for the same orientation; the
  // comparison below still uses the original ones.
  if (to.legacy) startRotation = engine::Quaternion::Euler(from.rotation).eulerAngles();
  if (from.rotation != to.rotation) {
    auto tween = Dummy(startRotation, to.rotation, transitionTime, delay, from.poseTarget,
                       TweenType::Rotation);
    tween->useQuaternions = true;
    result.push_back(std::move(tween));
  }
  if (from.position != to.position) {
    result.push_back(Dummy(from.position, to.position, transitionTime, delay, from.poseTarget,
                           TweenType::Position));
  }
  // MISSING_SCALE marks a pose without a scale of its own; tweening to it would apply the marker
  // as a real size.
  if (to.scale != ActionPose::MISSING_SCALE && from.scale != to.scale) {
    result.push_back(
        Dummy(from.scale, to.scale, transitionTime, delay, from.poseTarget, TweenType::Scale));
  }
  if (to.targetType == ActionPose::TargetType::Hierarchy) {
    // Children are paired by index up to the shorter list, and a pair is skipped when its two
    // poses name different targets. Child tweens share the parent's time and delay, so the whole
    // hierarchy moves together.
    for (size_t k = 0; k < from.children.size() && k < to.children.size(); ++k) {
      if (from.children[k].poseTarget != to.children[k].poseTarget) continue;
      for (auto& tween : GetAllTweensFromOnePoseTransition(from.children[k], to.children[k],
                                                           transitionTime, delay))
        result.push_back(std::move(tween));
    }
  }
  return result;
}

// Covers the item's own target and those held inside its poses, so a copied item does not keep
// pointing at the source's objects.
void TweenerItem::RemapRefs(const engine::RefRemap& remap) {
  remap(target);
  for (ActionPose& pose : poses)
    pose.RemapRefs(remap);
}

}  // namespace Quorvanta::InteractionSystem
