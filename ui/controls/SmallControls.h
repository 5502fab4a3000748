#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

// A scroll bar that thickens while hovered or dragged.
class MaterialScrollBar : public engine::Behaviour,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
 public:
  QV_CLONEABLE(MaterialScrollBar)

  static constexpr float kSeconds = 0.1f;

  engine::Ref<engine::Scrollbar> scrollbar;
  engine::Ref<engine::RectTransform> rectTransform;
  float normalSize = 5.0f;
  float hoveredSize = 15.0f;
  bool hovered = false;
  bool dragging = false;

  void Animate();
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;
  void Awake() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  int32_t tween_ = -1;
};

// A selection bar that grows from its pivot.
class HighlightAnimation : public engine::Behaviour {
 public:
  QV_CLONEABLE(HighlightAnimation)

  static constexpr float kSeconds = 0.3f;

  engine::Ref<engine::RectTransform> rectTransform;

  // On grows to full width over 0.3 s; off collapses at once.
  void Toggle(bool isOn);
  void Awake() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  int32_t tween_ = -1;
};

// A click-catching veil ten times the root's size; a click raises `onClickHandler` and
// hides it.
class Blocker : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  QV_CLONEABLE(Blocker)

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::EngineEvent<> onClickHandler;

  void Show(float delay);
  // Hides only when `isOn` is false (bound to a toggle, it hides when the toggle goes off).
  void Hide(bool isOn);
  void OnPointerClick(engine::PointerEventData&) override;
  void Awake() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  int32_t tween_ = -1;
};

// Raises OnPress on every pointer press.
class PressHandler : public engine::Behaviour, public engine::IPointerDownHandler {
 public:
  QV_CLONEABLE(PressHandler)
  engine::EngineEvent<> OnPress;
  void OnPointerDown(engine::PointerEventData&) override { OnPress.Invoke(); }
};

// Raises OnRightClick on a click with the secondary button.
class RightClickUiEvents : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  QV_CLONEABLE(RightClickUiEvents)
  engine::EngineEvent<> OnRightClick;
  void OnPointerClick(engine::PointerEventData& eventData) override;
};

// Flips a sprite's visibility every `rate` seconds.
class Blinker : public engine::Behaviour {
 public:
  QV_CLONEABLE(Blinker)

  float rate = 1.0f;
  engine::Ref<engine::SpriteRenderer> toDisable;
  float timer = 0.0f;

  void Update() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

// One block of the animated loading logo: moves and fades from its start to its end over
// the part of the animation after `delay`.
class LoadingLogoAnimationBlock : public engine::Behaviour {
 public:
  QV_CLONEABLE(LoadingLogoAnimationBlock)

  engine::Ref<engine::Transform> moveTransform;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::CanvasGroup> progressColorCanvasGroup;
  engine::Vector3 startPos, endPos;
  float startAlpha = 0.0f, endAlpha = 1.0f;
  // A fraction of the animation, 0..1.
  float delay = 0.0f;

  void Animate(float time);
  void SetProgress(float progress);
  void OnEnable() override;
  void RemapRefs(const engine::RefRemap& remap) override;
};

// In VR, keeps a box collider the size of the panel so that controller rays hit all of it.
class VRUIInteractableBackground : public engine::Behaviour {
 public:
  QV_CLONEABLE(VRUIInteractableBackground)
  void Update() override;
};

}  // namespace Quorvanta::UI
