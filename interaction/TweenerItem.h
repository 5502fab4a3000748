#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "interaction/ActionPose.h"

namespace Quorvanta::InteractionSystem {

// One named tween of an interactive object's tween list.
class TweenerItem {
 public:
  enum class TweenType : int32_t {
    Position = 0,
    Rotation = 1,
    Scale = 2,
    RotateBy = 3,
    TranslateBy = 4,
    Pose = 5,
    Color = 6,
    Blend = 7
  };
  // The easing numbers of the tween service (EaseOutQuint is 8).
  static constexpr int32_t kEaseOutQuint = 8;

  bool alwaysStartFromCurrent = true;
  TweenType Type = TweenType::Position;
  int32_t CurveType = kEaseOutQuint;
  engine::Ref<engine::Transform> target;
  engine::Vector3 start;
  engine::Vector3 end;
  engine::Vector3 current{-1000.0f, -1000.0f, -1000.0f};
  engine::Color startColor = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  engine::Color endColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  float endValue = 0.0f;
  // Pose path of a Pose tween, and per pose the time to move into it.
  std::vector<ActionPose> poses;
  std::vector<float> poseTransitionTimes;
  std::string name = "On Finish";
  float transitionTime = 1.0f;
  float delayTime = 0.0f;
  bool isForward = true;
  bool revealed = false;
  bool useQuaternions = false;
  std::string propertyName;
  int32_t propertyNameID = 0;
  int32_t targetIndex = 0;
  int32_t id = 0;

  TweenerItem() = default;
  TweenerItem(engine::Vector3 startValue, engine::Vector3 endValue, std::string tweenName,
              bool forward, float time, TweenType tweenType);
  TweenerItem(engine::Color startValue, engine::Color endValue, std::string tweenName, bool forward,
              float time);

  std::shared_ptr<TweenerItem> Copy() const { return std::make_shared<TweenerItem>(*this); }
  // The last pose (a pose tween has at least one).
  const ActionPose* GetFinalPose() const;
  std::string ToString() const;
  // A pose tween holds at least one pose and at least as many times as poses.
  bool HasValidPosePath() const;

  // After one ordering pass by delay (adjacent swaps from the front): the last item, or
  // the first when isLowest. None for an empty list.
  static std::shared_ptr<TweenerItem> FindByDelayedTime(
      std::vector<std::shared_ptr<TweenerItem>>& list, bool isLowest);
  // The elementary tweens of a pose tween, chained one segment after another.
  static std::vector<std::shared_ptr<TweenerItem>> GetAllTweensFromPoseTween(
      TweenerItem& poseTween, const ActionPose& startingPose);
  static std::vector<std::shared_ptr<TweenerItem>> GetAllTweensFromOnePoseTransition(
      const ActionPose& from, const ActionPose& to, float transitionTime, float delay);

  void RemapRefs(const engine::RefRemap& remap);
};

}  // namespace Quorvanta::InteractionSystem
