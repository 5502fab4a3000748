#pragma once

#include <cstdint>

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

class RectTransform;
class Scrollbar;

// Scrolls a content rectangle inside a viewport (the scroll rect's own rectangle when no
// viewport is set), horizontally and/or vertically, by dragging with the primary button
// and by the scroll wheel. Movement is clamped to the content's extent (Elastic moves
// as Clamped here: there is no spring-back animation or inertia). The normalized
// position is 0..1 per axis (0 left / bottom). After the late step, when the content or
// the view moved or changed size, the scrollbars follow and `onValueChanged` is raised
// with the normalized position.
class ScrollRect final : public UIBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);
  QV_CLONEABLE(ScrollRect)
  void RemapRefs(const RefRemap& remap) override;

  RectTransform* content() const { return content_.get(); }
  void content(RectTransform* value) { content_ = value; }
  RectTransform* viewport() const { return viewport_.get(); }
  void viewport(RectTransform* value) { viewport_ = value; }
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float scrollSensitivity = 1.0f;
  Vector2 velocity;
  Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.get(); }
  void horizontalScrollbar(Scrollbar* value);
  Scrollbar* verticalScrollbar() const { return verticalScrollbar_.get(); }
  void verticalScrollbar(Scrollbar* value);
  EngineEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition() const;
  void normalizedPosition(const Vector2& value);
  float horizontalNormalizedPosition() const;
  void horizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void verticalNormalizedPosition(float value);
  void StopMovement() { velocity = Vector2::zero; }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Box {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    bool operator==(const Box&) const = default;
  };
  RectTransform* viewRect() const;
  Box ViewBounds() const;
  Box ContentBounds() const;
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  Vector2 CalculateOffset(const Vector2& delta) const;
  // The same from bounds already measured.
  Vector2 CalculateOffset(const Box& view, Box content, const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void UpdateScrollbars();
  void OnHorizontalScrollbar(float value) { SetNormalizedPosition(value, 0); }
  void OnVerticalScrollbar(float value) { SetNormalizedPosition(value, 1); }

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  Ref<Scrollbar> horizontalScrollbar_;
  Ref<Scrollbar> verticalScrollbar_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  bool hasPrevious_ = false;
  Box previousView_;
  Box previousContent_;
  Vector2 previousPosition_;
  // What the content's bounds were last measured from, and the answer: the same inputs,
  // to the bit, give the same bounds, and most frames move no scroll view. Not copied.
  struct Measure {
    Matrix4x4 view, content;
    Rect viewArea, contentArea;
    Vector2 pivot;
    Box bounds;
    bool valid = false;
  };
  mutable Measure measured_;
  // The change count a late update started at, with the settings it ran under, kept when
  // the update changed nothing: until the count moves (a pose, rectangle or hierarchy
  // changed somewhere), the next one would measure the same bounds and do nothing. Not
  // copied.
  struct Still {
    uint64_t picture = 0;
    const RectTransform* content = nullptr;
    const RectTransform* view = nullptr;
    MovementType movement = MovementType::Elastic;
    bool horizontal = false, vertical = false, dragging = false;
    bool valid = false;
  };
  static bool SameStill(const Still& a, const Still& b);
  Still still_;
};

}  // namespace engine
