#include "engine/ui/rect/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/PictureEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/FastCast.h"
#include "engine/ui/SmallList.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

namespace {
// Counts changes of any rectangle's geometry or parent: a resolved size is valid while the
// count it was taken at is current.
uint64_t& GeometryEpoch() {
  static uint64_t epoch = 0;
  return epoch;
}
void GeometryChanged() {
  ++GeometryEpoch();
  detail::PictureChanged();
}
}  // namespace

namespace {
int32_t IdOf(const Transform* t) {
  return t ? t->GetInstanceID() : 0;
}

// The same numbers, zeros of the same sign included; a NaN is never the same.
bool Same(const Vector2& a, const Vector2& b) {
  return a.Equals(b) && std::signbit(a.x) == std::signbit(b.x) &&
         std::signbit(a.y) == std::signbit(b.y);
}
bool SameValues(const RectTransform::Placement& a, const RectTransform::Placement& b) {
  return Same(a.anchorMin, b.anchorMin) && Same(a.anchorMax, b.anchorMax) &&
         Same(a.pivot, b.pivot) && Same(a.anchoredPosition, b.anchoredPosition) &&
         Same(a.sizeDelta, b.sizeDelta);
}
}  // namespace

RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      copied_(true) {
  other.Sync();
  anchoredPosition_ = other.anchoredPosition_;
  // Instantiate writes the original's local position into the copy next; that write is
  // not a move. The parent is unknown, so the first reconciliation re-derives the local
  // position from the anchored one.
  syncedLocal_ = other.localPosition();
  syncedParent_ = -1;
}

void RectTransform::TakeOver(const Transform& previous) {
  // The children now hang under a rectangle.
  GeometryChanged();
  if (copied_) return;  // a copy keeps its own pose
  Transform::TakeOver(previous);
  // The previous local offset becomes the anchored position (0 for a new object, which
  // so sits at its anchors).
  const Vector3 local = previous.localPosition();
  anchoredPosition_ = Vector2(local.x, local.y);
  const auto* parent = dynamic_cast<const RectTransform*>(previous.parent());
  WriteLocal(AnchorReference(parent ? parent->rect() : Rect()), local.z);
  syncedParent_ = IdOf(previous.parent());
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = parent();
  if (!p) return nullptr;
  // Instance ids are never reused, so pointer and id together name one live object.
  if (p != cachedParent_ || p->GetInstanceID() != cachedParentId_) {
    cachedParent_ = p;
    cachedParentId_ = p->GetInstanceID();
    cachedParentRect_ = detail::FastCast<RectTransform>(p);
  }
  return cachedParentRect_;
}

Vector2 RectTransform::Size() const {
  // Reads far outnumber changes in a layout pass, and each read would otherwise walk the
  // whole parent chain.
  const uint64_t epoch = GeometryEpoch();
  if (cachedSizeEpoch_ == epoch) return cachedSize_;
  const RectTransform* p = parentRect();
  cachedSize_ = SizeWithin(p ? p->Size() : Vector2::zero);
  cachedSizeEpoch_ = epoch;
  return cachedSize_;
}

Rect RectTransform::rect() const {
  const Vector2 size = Size();
  return Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

Rect RectTransform::ParentRectValue() const {
  const RectTransform* p = parentRect();
  return p ? p->rect() : Rect();
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
  const float a0x = parentRect.x + anchorMin_.x * parentRect.width;
  const float a1x = parentRect.x + anchorMax_.x * parentRect.width;
  const float a0y = parentRect.y + anchorMin_.y * parentRect.height;
  const float a1y = parentRect.y + anchorMax_.y * parentRect.height;
  return Vector2(a0x + (a1x - a0x) * pivot_.x, a0y + (a1y - a0y) * pivot_.y);
}

void RectTransform::Sync() const {
  const int32_t parentId = IdOf(parent());
  const Vector3 local = localPosition();
  const Vector2 reference = AnchorReference(ParentRectValue());
  if (!local.Equals(syncedLocal_)) {
    // Moved through the Transform interface: the move defines the anchored position.
    anchoredPosition_ = Vector2(local.x - reference.x, local.y - reference.y);
    syncedLocal_ = local;
    syncedReference_ = reference;
  } else if (parentId != syncedParent_ || !reference.Equals(syncedReference_)) {
    const_cast<RectTransform*>(this)->WriteLocal(reference, local.z);
  }
  syncedParent_ = parentId;
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
  GeometryChanged();
  if (!worldPositionStays) {
    // The anchored position is kept; the local position follows the new parent's rectangle.
    Sync();
    return;
  }
  // The world pose was kept, so the local position is the truth under the new parent, even
  // when it did not change in number (two parents in one frame with other rectangles).
  const Vector3 local = localPosition();
  const Vector2 reference = AnchorReference(ParentRectValue());
  anchoredPosition_ = Vector2(local.x - reference.x, local.y - reference.y);
  syncedLocal_ = local;
  syncedReference_ = reference;
  syncedParent_ = IdOf(parent());
}

void RectTransform::SyncChain() const {
  for (const RectTransform* r = this; r; r = r->parentRect())
    r->Sync();
}

void RectTransform::ForceUpdateRectTransforms() const {
  SyncChain();
}

void RectTransform::WriteLocal(const Vector2& reference, float z) {
  const Vector3 next(reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, z);
  localPosition(next);
  syncedLocal_ = next;
  syncedReference_ = reference;
}

RectTransform::Placement RectTransform::placement() const {
  Sync();
  return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
}

void RectTransform::placement(const Placement& value) {
  const Placement before = placement();
  if (SameValues(before, value)) {
    // Nothing moves: no size changes, so the size caches stay valid and no child follows.
    // The local position is still written from the anchored one, as a change would.
    WriteLocal(AnchorReference(ParentRectValue()), localPosition().z);
    syncedParent_ = IdOf(parent());
    return;
  }
  const Vector2 sizeBefore = Size();
  anchorMin_ = value.anchorMin;
  anchorMax_ = value.anchorMax;
  pivot_ = value.pivot;
  anchoredPosition_ = value.anchoredPosition;
  sizeDelta_ = value.sizeDelta;
  GeometryChanged();
  Changed(before, sizeBefore);
}

void RectTransform::Changed(const Placement& before, const Vector2& sizeBefore) {
  WriteLocal(AnchorReference(ParentRectValue()), localPosition().z);
  syncedParent_ = IdOf(parent());
  const bool sizeChanged = !Size().Equals(sizeBefore);
  if (sizeChanged) NotifyDimensionsChanged();
  if (sizeChanged || !pivot_.Equals(before.pivot)) ChildrenFollow(sizeBefore, sizeChanged);
}

void RectTransform::ChildrenFollow(const Vector2& sizeBefore, bool sizeChanged) {
  for (int32_t i = 0; i < childCount(); ++i) {
    Transform* t = GetChild(i);
    if (auto* child = detail::FastCast<RectTransform>(t)) {
      child->ParentChanged(sizeBefore, sizeChanged);
    }
  }
}

void RectTransform::ParentChanged(const Vector2& parentSizeBefore, bool parentSizeChanged) {
  Sync();
  if (!parentSizeChanged) return;
  const Vector2 before = SizeWithin(parentSizeBefore);
  NotifyDimensionsChanged();
  if (!Size().Equals(before)) ChildrenFollow(before, true);
}

void RectTransform::NotifyDimensionsChanged() {
  SceneObject* object = sceneObject();
  if (!object || !object->activeInHierarchy()) return;
  // Collected first: a handler may add or remove components.
  detail::SmallList<Component*> handlers;
  const std::vector<Component*>& components = object->components();
  for (size_t i = 1; i < components.size(); ++i) {  // [0] is this transform
    if (detail::FastCast<IRectTransformDimensionsHandler>(components[i])) {
      handlers.push_back(components[i]);
    }
  }
  for (Component* c : handlers) {
    if (!c->alive()) continue;
    if (auto* b = detail::FastCast<Behaviour>(c); b && !b->isActiveAndEnabled()) continue;
    auto* handler = detail::FastCast<IRectTransformDimensionsHandler>(c);
    Lifecycle::Safely(c, [handler] { handler->OnRectTransformDimensionsChange(); });
  }
}

// --- Geometry values

void RectTransform::anchorMin(const Vector2& value) {
  Placement p = placement();
  p.anchorMin = value;
  placement(p);
}

void RectTransform::anchorMax(const Vector2& value) {
  Placement p = placement();
  p.anchorMax = value;
  placement(p);
}

void RectTransform::pivot(const Vector2& value) {
  Placement p = placement();
  p.pivot = value;
  placement(p);
}

void RectTransform::sizeDelta(const Vector2& value) {
  Placement p = placement();
  p.sizeDelta = value;
  placement(p);
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::anchoredPosition(const Vector2& value) {
  Sync();
  anchoredPosition_ = value;
  WriteLocal(syncedReference_, localPosition().z);
}

Vector3 RectTransform::anchoredPosition3D() const {
  Sync();
  return Vector3(anchoredPosition_.x, anchoredPosition_.y, localPosition().z);
}

void RectTransform::anchoredPosition3D(const Vector3& value) {
  Sync();
  anchoredPosition_ = Vector2(value.x, value.y);
  WriteLocal(syncedReference_, value.z);
}

Vector2 RectTransform::offsetMin() const {
  Sync();
  return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}

void RectTransform::offsetMin(const Vector2& value) {
  Placement p = placement();
  const Vector2 offset = value - (p.anchoredPosition - Vector2::Scale(p.sizeDelta, p.pivot));
  p.sizeDelta -= offset;
  p.anchoredPosition += Vector2::Scale(offset, Vector2::one - p.pivot);
  placement(p);
}

Vector2 RectTransform::offsetMax() const {
  Sync();
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one - pivot_);
}

void RectTransform::offsetMax(const Vector2& value) {
  Placement p = placement();
  const Vector2 offset =
      value - (p.anchoredPosition + Vector2::Scale(p.sizeDelta, Vector2::one - p.pivot));
  p.sizeDelta += offset;
  p.anchoredPosition += Vector2::Scale(offset, p.pivot);
  placement(p);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  Placement p = placement();
  const float anchor = fromEnd ? 1.0f : 0.0f;
  p.anchorMin[axis] = anchor;
  p.anchorMax[axis] = anchor;
  p.sizeDelta[axis] = size;
  p.anchoredPosition[axis] =
      fromEnd ? -inset - size * (1.0f - p.pivot[axis]) : inset + size * p.pivot[axis];
  placement(p);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int a = static_cast<int>(axis);
  const RectTransform* parent = parentRect();
  const Vector2 parentSize = parent ? parent->Size() : Vector2::zero;
  Placement p = placement();
  p.sizeDelta[a] = size - parentSize[a] * (p.anchorMax[a] - p.anchorMin[a]);
  placement(p);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
          Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  SyncChain();
  std::array<Vector3, 4> corners = GetLocalCorners();
  const Matrix4x4 m = localToWorldMatrix();
  for (Vector3& c : corners)
    c = m.MultiplyPoint3x4(c);
  return corners;
}

}  // namespace engine
