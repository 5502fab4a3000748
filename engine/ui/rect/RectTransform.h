#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A transform whose rectangle is placed inside its parent's rectangle. Along each axis,
// with the parent rectangle starting at p0 and of size P:
//   anchors span a0 = p0 + anchorMin * P .. a1 = p0 + anchorMax * P;
//   size = (a1 - a0) + sizeDelta;
//   local position of the pivot = a0 + (a1 - a0) * pivot + anchoredPosition;
//   rect = (-pivot * size, size) around the pivot.
// A parent without a rectangle counts as an empty rectangle at its origin.
//
// The anchored position is the stored truth; the transform's local position follows it.
// Moving the object through the Transform interface (localPosition, position, a parent
// change keeping the world pose) is taken over as a new anchored position; a parent
// change keeping the local pose keeps the anchored position.
//
// A change of size raises OnRectTransformDimensionsChange on the rectangle's components
// and on its children's (further down only where a child's own size changed).
class RectTransform : public Transform {
 public:
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;
  RectTransform(const RectTransform& other);
  QV_CLONEABLE(RectTransform)

  Vector2 anchorMin() const { return anchorMin_; }
  void anchorMin(const Vector2& value);
  Vector2 anchorMax() const { return anchorMax_; }
  void anchorMax(const Vector2& value);
  Vector2 pivot() const { return pivot_; }
  void pivot(const Vector2& value);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(const Vector2& value);
  Vector2 anchoredPosition() const;
  void anchoredPosition(const Vector2& value);
  // The anchored position with the local z.
  Vector3 anchoredPosition3D() const;
  void anchoredPosition3D(const Vector3& value);
  // Lower-left and upper-right corners relative to the anchors. Setting one keeps the
  // other corner in place.
  Vector2 offsetMin() const;
  void offsetMin(const Vector2& value);
  Vector2 offsetMax() const;
  void offsetMax(const Vector2& value);

  // The rectangle in local space, around the pivot.
  Rect rect() const;
  // Both anchors at one edge of the parent on that axis, `inset` from it, `size` long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // sizeDelta on the axis such that the rectangle is `size` long.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // The parent as a rectangle, or null.
  RectTransform* parentRect() const;
  // The size this rectangle has inside a parent rectangle of `parentSize`.
  Vector2 SizeWithin(const Vector2& parentSize) const {
    return Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  }
  // Brings the local position in line with the anchored position (and this rectangle's
  // ancestors with theirs). Every accessor does it; call it before reading the world pose
  // through the Transform interface right after a parent change.
  void ForceUpdateRectTransforms() const;
  // The same for this rectangle alone (its parent assumed up to date).
  void ForceUpdateLocalPosition() const { Sync(); }

  // Several geometry values at once, with one propagation (layout uses it).
  struct Placement {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  Placement placement() const;
  void placement(const Placement& value);

 protected:
  void TakeOver(const Transform& previous) override;
  void OnParentChanged(bool worldPositionStays) override;

 private:
  Vector2 Size() const;
  Rect ParentRectValue() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Reconciles the local position with the anchored position (see the class comment).
  void Sync() const;
  void SyncChain() const;
  void WriteLocal(const Vector2& reference, float z);
  // After this rectangle's own geometry changed from `before`.
  void Changed(const Placement& before, const Vector2& sizeBefore);
  // After the parent's size or pivot changed; `parentSizeBefore` is its old size.
  void ParentChanged(const Vector2& parentSizeBefore, bool parentSizeChanged);
  void ChildrenFollow(const Vector2& sizeBefore, bool sizeChanged);
  void NotifyDimensionsChanged();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  mutable Vector2 anchoredPosition_;
  // The local position, parent and anchor reference at the last reconciliation.
  mutable Vector3 syncedLocal_;
  mutable int32_t syncedParent_ = -1;  // instance id; 0 for none, -1 unknown
  mutable Vector2 syncedReference_;
  bool copied_ = false;  // made by the copy constructor (Instantiate)
  // The parent as a rectangle, remembered for the parent it was found for.
  mutable const Transform* cachedParent_ = nullptr;
  mutable int32_t cachedParentId_ = 0;
  mutable RectTransform* cachedParentRect_ = nullptr;
  // The size as last resolved up the parent chain, valid while no rectangle's geometry or
  // parent has changed since. Never copied with the transform.
  mutable Vector2 cachedSize_;
  mutable uint64_t cachedSizeEpoch_ = UINT64_MAX;
};

}  // namespace engine
