#pragma once

#include "engine/math/Vector2.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI::ResourceUI {

// Edits a rectangle's placement as the rectangle's own setters would and writes it once,
// when it goes out of scope, only if it changed: the layout pass places every element
// again each time, and an unchanged write would still move the whole hierarchy's matrices.
class PlacementEdit {
 public:
  using Vector2 = engine::Vector2;
  using RectTransform = engine::RectTransform;

  explicit PlacementEdit(RectTransform* rect) : rect_(rect) {
    if (rect_ != nullptr) before_ = p_ = rect_->placement();
  }
  ~PlacementEdit() {
    if (rect_ != nullptr && !Same(p_, before_)) rect_->placement(p_);
  }
  PlacementEdit(const PlacementEdit&) = delete;
  PlacementEdit& operator=(const PlacementEdit&) = delete;

  void anchorMin(const Vector2& value) { p_.anchorMin = value; }
  void anchorMax(const Vector2& value) { p_.anchorMax = value; }
  void pivot(const Vector2& value) { p_.pivot = value; }
  Vector2 anchoredPosition() const { return p_.anchoredPosition; }
  void anchoredPosition(const Vector2& value) { p_.anchoredPosition = value; }
  void sizeDelta(const Vector2& value) { p_.sizeDelta = value; }
  Vector2 offsetMin() const { return p_.anchoredPosition - Vector2::Scale(p_.sizeDelta, p_.pivot); }
  Vector2 offsetMax() const {
    return p_.anchoredPosition + Vector2::Scale(p_.sizeDelta, Vector2::one - p_.pivot);
  }
  void offsetMin(const Vector2& value) {
    const Vector2 offset = value - offsetMin();
    p_.sizeDelta -= offset;
    p_.anchoredPosition += Vector2::Scale(offset, Vector2::one - p_.pivot);
  }
  void offsetMax(const Vector2& value) {
    const Vector2 offset = value - offsetMax();
    p_.sizeDelta += offset;
    p_.anchoredPosition += Vector2::Scale(offset, p_.pivot);
  }
  // Placed `inset` below the parent's top edge, `size` high.
  void InsetAndSizeFromTop(float inset, float size) {
    p_.anchorMin.y = 1.0f;
    p_.anchorMax.y = 1.0f;
    p_.sizeDelta.y = size;
    p_.anchoredPosition.y = -inset - size * (1.0f - p_.pivot.y);
  }
  // `size` along the axis (0 across, 1 up) with the current anchors.
  void SizeWithAnchors(int axis, float size) {
    const float span = p_.anchorMax[axis] - p_.anchorMin[axis];
    // Anchors at one point: the size is the size delta, whatever the parent's size.
    p_.sizeDelta[axis] = span == 0.0f ? size : size - ParentSize()[axis] * span;
  }
  Vector2 ParentSize() const {
    const auto* parent = rect_ ? dynamic_cast<const RectTransform*>(rect_->parent()) : nullptr;
    return parent ? parent->rect().size() : Vector2::zero;
  }

 private:
  static bool Same(const RectTransform::Placement& a, const RectTransform::Placement& b) {
    return a.anchorMin == b.anchorMin && a.anchorMax == b.anchorMax && a.pivot == b.pivot &&
           a.anchoredPosition == b.anchoredPosition && a.sizeDelta == b.sizeDelta;
  }

  RectTransform* rect_;
  RectTransform::Placement p_{};
  RectTransform::Placement before_{};
};

}  // namespace Quorvanta::UI::ResourceUI
