#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/EaseType.h"

namespace engine {
class BaseEventData;
class CanvasGroup;
class Image;
class RawImage;
class RectTransform;
class SceneObject;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace Quorvanta {

// Animates its own object between two authored values (position, rotation, scale, alpha,
// or a move by an offset) in the direction it is played. Scenes wire the play operations
// to UI and engine events; the tween runs on the scene tween engine.
class TweenComponent : public engine::Behaviour {
 public:
  QV_CLONEABLE(TweenComponent)

  enum class TweenTransitionType : int32_t {
    position = 0,
    rotation = 1,
    scale = 2,
    alpha = 3,
    translatePosition = 4,
    translatePositionRT = 5,  // moves nothing
  };

  TweenComponent() = default;
  TweenComponent(const TweenComponent& other);

  TweenTransitionType transitionType = TweenTransitionType::translatePosition;
  // Start value; for alpha its x is the start alpha; for translatePosition it is taken
  // afresh at each play.
  engine::Vector3 v3From{0.0f, 0.0f, 0.0f};
  // End value; for alpha its x is the end alpha; for translatePosition the offset.
  engine::Vector3 v3To{0.0f, 0.0f, 0.0f};
  bool autoPlay = false;
  float waitTime = 0.0f;
  float tweenTime = 1.0f;
  // Loop type by number: none 0, loop 1, pingPong 2.
  int32_t loopType = static_cast<int32_t>(engine::LoopType::none);
  // Easing by number (0 to 32); another number takes the default easing.
  int32_t easeType = static_cast<int32_t>(engine::EaseType::linear);
  bool ignoreTimescale = true;
  // Stored with scenes; nothing reads them. Direction: Reverse -1, Toggle 0, Forward 1.
  int32_t tweenGroup = 0;
  int32_t direction = 0;
  // Method sent to `eventReceiver`, with this component as argument, at completion.
  std::string callWhenFinished;
  engine::Ref<engine::SceneObject> eventReceiver;
  engine::EngineEvent<> onStart;
  engine::EngineEvent<> onComplete;

  void Play(bool forward);
  void PlayForward();
  void PlayForward(engine::BaseEventData& eventData);
  void PlayReverse();
  void PlayReverse(engine::BaseEventData& eventData);
  // Plays in the current direction, then turns the direction round.
  void PlayToggle();
  void PlayToggle(engine::BaseEventData& eventData);
  // Builds and starts the tween; a tween the object still carries is only resumed.
  void TweenPlay();
  // Marks the object's tween not running: it stands still until played again.
  void StopTween();
  void ResetPos();
  void ToggleSetPosition(bool from);
  // The current direction (true = forward).
  bool playDir() const { return forward_; }

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;

 private:
  // Writes the driven value v (start to end).
  void Apply(float v);

  engine::Vector3 change_{0.0f, 0.0f, 0.0f};
  bool forward_ = true;
  float startValue_ = 0.0f;
  float endValue_ = 1.0f;
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
  engine::Ref<engine::Image> image_;
  engine::Ref<engine::RawImage> rawImage_;
  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Ref<engine::Text> text_;
  engine::Ref<engine::RectTransform> rect_;
};

}  // namespace Quorvanta
