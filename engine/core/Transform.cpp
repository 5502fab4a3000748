/*
 * Stores a pose as local position, rotation and scale, and derives world values through the chain
 * of parents. World setters convert their value into the parent's space and go through the local
 * setters. Each transform keeps its computed world matrix, so a pose change must move the pose
 * count, drop the kept matrices and notify the listener. Reparenting is Unlink followed by
 * LinkUnder or LinkAsRoot, which together keep the parent pointer, the parent's child list and the
 * scene's root list in agreement.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/HierarchyEpoch.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/PictureEpoch.h"
#include "engine/core/PoseEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/core/WorldMatrixDrop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneState.h"

namespace engine {

namespace {

// The same bits: a pose written as it stands changes nothing derived from it (matrices,
// bounds, contacts), so such a write is not a move. A camera rig rewrites its pose every
// frame whether it moved or not, and each move queues its whole subtree's colliders.
template <class T>
bool SameBits(const T& a, const T& b) {
  // Comparing bits treats 0.0 and -0.0 as different and a NaN as equal to the same NaN, unlike ==.
  // T must have no padding bytes, whose contents would make equal values differ.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Only the local pose is copied. Parent, children and the kept matrix stay at their defaults, so
// the copy starts outside the hierarchy.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// A living object uses its transform without checking for null, as SceneObject::scene does, so the
// transform may go only when it has no object or the object is already being destroyed.
bool Transform::AllowDestroy() const {
  if (sceneObject() && sceneObject()->alive()) {
    Log::Error("A transform cannot be destroyed on its own; destroy its object", this);
    return false;
  }
  return true;
}

// Starts at 1 because localToWorldMatrix stores this count in its cache, where 0 means that no
// matrix is kept.
uint64_t& detail::PoseEpochCounter() {
  static uint64_t epoch = 1;
  return epoch;
}

detail::PoseListener& detail::PoseChangeListener() {
  static PoseListener listener = nullptr;
  return listener;
}

void detail::NotifyPoseChanged(Transform& moved) {
  if (const PoseListener listener = PoseChangeListener()) listener(moved);
}

uint64_t& Transform::PoseEpoch() {
  return detail::PoseEpochCounter();
}

// Counts matrices actually computed; reads answered from the cache do not move it.
uint64_t& detail::WorldMatrixComputations() {
  static uint64_t count = 0;
  return count;
}

// Copies the local pose only. ReplaceTransform moves the parent and child links afterwards and
// then drops the matrices again, since the children hang under this transform only from then on.
void Transform::TakeOver(const Transform& previous) {
  detail::PictureChanged();
  PoseChanged();
  detail::DropWorldMatrices(*this, true, &Transform::matrixCache_);
  detail::NotifyPoseChanged(*this);
  localPosition_ = previous.localPosition_;
  localRotation_ = previous.localRotation_;
  localScale_ = previous.localScale_;
  hasChanged = true;
}

// --- Hierarchy

void Transform::Unlink() {
  detail::PictureChanged();
  ++detail::HierarchyEpochCounter();
  PoseChanged();
  detail::DropWorldMatrices(*this, true, &Transform::matrixCache_);
  detail::NotifyPoseChanged(*this);
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_ = nullptr;
  } else if (SceneObject* o = sceneObject()) {
    SceneState::Current().RemoveRoot(o->sceneHandle_, o);
  }
}

// Appends as the last child. The object's own scene handle is left as it was, because scene and
// activity lookups read only the root's handle. The caller must have ruled out cycles and a
// previous link.
void Transform::LinkUnder(Transform* parent) {
  detail::PictureChanged();
  ++detail::HierarchyEpochCounter();
  PoseChanged();
  detail::NotifyPoseChanged(*this);
  parent_ = parent;
  parent->children_.push_back(this);
  detail::DropWorldMatrices(*this, true, &Transform::matrixCache_);
}

// The handle is written here because this object is now the one whose handle answers for its whole
// subtree.
void Transform::LinkAsRoot(int32_t sceneHandle) {
  PoseChanged();
  detail::DropWorldMatrices(*this, true, &Transform::matrixCache_);
  detail::NotifyPoseChanged(*this);
  parent_ = nullptr;
  SceneObject* o = sceneObject();
  o->sceneHandle_ = sceneHandle;
  SceneState::Current().AddRoot(sceneHandle, o);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  SceneObject* object = sceneObject();
  if (!object || !object->alive() || parent == parent_) return;
  if (parent) {
    SceneObject* parentObject = parent->sceneObject();
    if (!parentObject || !parentObject->alive()) {
      Log::Error("SetParent: the new parent is destroyed", object);
      return;
    }
    // IsChildOf counts a transform as its own child, so this also refuses parenting an object to
    // itself. A cycle would make every walk towards the root endless.
    if (parent->IsChildOf(this)) {
      Log::Error("SetParent: an object cannot become a child of its own descendant", object);
      return;
    }
  }
  // World values, activity and scene have to be read while the old parent is still linked. The
  // scene comes from the old root, since the handle of a former child may be out of date.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = object->activeInHierarchy();
  const int32_t sceneHandle = root()->sceneObject()->sceneHandle_;

  Unlink();
  if (parent) {
    LinkUnder(parent);
  } else {
    LinkAsRoot(sceneHandle);
  }
  if (worldPositionStays) {
    position(worldPosition);
    rotation(worldRotation);
    // The new local scale is the world scale divided by the parent's, axis by axis: world 2 under
    // a parent of 4 gives 0.5. An axis where the parent is 0 has no quotient and takes the world
    // value unchanged.
    const Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one;
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = Vector3(divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                          divide(worldScale.z, parentScale.z));
  }
  // localScale_ was written directly, past its setter, so the pose change is announced here. This
  // also covers the case where the local pose is kept and the world pose differs under the new
  // parent.
  hasChanged = true;
  PoseChanged();
  detail::DropWorldMatrices(*this, true, &Transform::matrixCache_);
  detail::NotifyPoseChanged(*this);
  OnParentChanged(worldPositionStays);
  // Comes last, so that lifecycle callbacks see the finished hierarchy and pose.
  if (wasActive != object->activeInHierarchy()) Lifecycle::ActivationChanged(*object);
}

Transform* Transform::GetChild(int32_t index) const {
  if (index < 0 || index >= childCount()) {
    Log::ErrorFormat(this, "GetChild: index {0} is out of range (child count {1})", index,
                     childCount());
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// A root has no parent list, so its index comes from the scene's root list; a transform without an
// object reports 0.
int32_t Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int32_t>(it - parent_->children_.begin());
  }
  const SceneObject* o = sceneObject();
  return o ? SceneState::Current().RootIndex(o->sceneHandle_, o) : 0;
}

void Transform::SetSiblingIndex(int32_t index) {
  ++detail::HierarchyEpochCounter();
  // Stays true for roots, whose old index is not compared, so reordering a root counts as a
  // picture change even if it lands where it was.
  bool moved = true;
  if (parent_) {
    auto& siblings = parent_->children_;
    const auto before = std::find(siblings.begin(), siblings.end(), this) - siblings.begin();
    std::erase(siblings, this);
    // Clamped after the erase, when the list is one shorter, so the largest index means the end.
    // With three siblings, INT32_MAX becomes 2 and the transform goes last; a negative index
    // becomes 0.
    index = std::clamp(index, 0, static_cast<int32_t>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    moved = index != before;
  } else if (SceneObject* o = sceneObject()) {
    SceneState::Current().MoveRoot(o->sceneHandle_, o, index);
  }
  hasChanged = true;
  // Sibling order decides what a canvas draws over what.
  if (moved) detail::PictureChanged();
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(INT32_MAX);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_)
    t = t->parent_;
  return const_cast<Transform*>(t);
}

// Descends one level per part and takes the first child of that name, active or not, without
// backtracking into a later child of the same name. Empty parts are skipped, so "A//B" equals
// "A/B", and a path with no parts gives null rather than this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

void Transform::DetachChildren() {
  // A copy is walked because SetParent erases each child from children_, which would invalidate
  // the loop.
  const std::vector<Transform*> children = children_;
  for (Transform* child : children)
    child->SetParent(nullptr, true);
}

// --- Pose

void Transform::localPosition(const Vector3& value) {
  // Two tests with different jobs: identical bits end the write at once, while Equals decides only
  // whether the picture count moves. A value that differs in bits but passes Equals is still
  // stored and still announced as a move.
  if (SameBits(localPosition_, value)) return;
  if (!localPosition_.Equals(value)) detail::PictureChanged();
  localPosition_ = value;
  hasChanged = true;
  PoseChanged();
  detail::DropWorldMatrices(*this, false, &Transform::matrixCache_);
  detail::NotifyPoseChanged(*this);
}

void Transform::localRotation(const Quaternion& value) {
  if (SameBits(localRotation_, value)) return;
  if (!localRotation_.Equals(value)) detail::PictureChanged();
  localRotation_ = value;
  hasChanged = true;
  PoseChanged();
  detail::DropWorldMatrices(*this, false, &Transform::matrixCache_);
  detail::NotifyPoseChanged(*this);
}

void Transform::localScale(const Vector3& value) {
  if (SameBits(localScale_, value)) return;
  if (!localScale_.Equals(value)) detail::PictureChanged();
  localScale_ = value;
  hasChanged = true;
  PoseChanged();
  detail::DropWorldMatrices(*this, false, &Transform::matrixCache_);
  detail::NotifyPoseChanged(*this);
}

// Both values are stored before the change is announced, so the listener runs once and sees the
// complete pose, where two separate setters could announce a half-updated one.
void Transform::SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  if (SameBits(localPosition_, position) && SameBits(localRotation_, rotation)) return;
  if (!localPosition_.Equals(position) || !localRotation_.Equals(rotation))
    detail::PictureChanged();
  localPosition_ = position;
  localRotation_ = rotation;
  hasChanged = true;
  PoseChanged();
  detail::DropWorldMatrices(*this, false, &Transform::matrixCache_);
  detail::NotifyPoseChanged(*this);
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::position(const Vector3& value) {
  localPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::rotation(const Quaternion& value) {
  // World rotation is parent * local, so the local one is the parent's inverse multiplied from the
  // left; the order matters because quaternion products do not commute.
  localRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * value : value);
}

// Multiplies the scales axis by axis and ignores rotation, so the skew of a rotated child under an
// unevenly scaled parent does not show in the result.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

// Both setters convert against the parent alone, so neither relies on the other's result. When
// both values change, the move is announced twice.
void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  this->position(position);
  this->rotation(rotation);
}

// The kept matrix stays valid until a move of this transform or one above it, or a change
// of the hierarchy above it, drops it (DropWorldMatrices): a move elsewhere in the scene
// leaves it. Its epoch holds the pose count it was computed at, never 0 while kept.
Matrix4x4 Transform::localToWorldMatrix() const {
  if (matrixCache_.epoch != 0) return matrixCache_.localToWorld;
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  // The recursion also fills the cache of each ancestor that has none, so siblings read next reuse
  // the parent's matrix.
  matrixCache_.localToWorld = parent_ ? parent_->localToWorldMatrix() * local : local;
  matrixCache_.epoch = PoseEpoch();
  ++detail::WorldMatrixComputations();
  return matrixCache_.localToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  // The inverse is not kept: each call inverts again, so code converting many points should hold
  // on to the matrix.
  return localToWorldMatrix().inverse();
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
  return localToWorldMatrix().MultiplyPoint3x4(point);
}

// Applies rotation only, so the length is unchanged; TransformVector also applies scale, and
// TransformPoint adds the position too.
Vector3 Transform::TransformDirection(const Vector3& direction) const {
  return rotation() * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
  return localToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  return worldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
  return worldToLocalMatrix().MultiplyVector(vector);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 forward = worldPosition - position();
  // A target closer than about 0.00001 units gives no usable direction, so the rotation stays as
  // it is.
  if (forward.sqrMagnitude() < 1e-10f) return;
  rotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the other branch multiplies
    // the world rotation on the left, which turns about the world axes.
    localRotation(localRotation_ * turn);
  } else {
    rotation(turn * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  const Quaternion turn = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::Self) {
    localRotation(localRotation_ * turn);
  } else {
    rotation(turn * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  const Quaternion turn = Quaternion::AngleAxis(angle, axis);
  // The offset from the pivot is turned and added back: from (2,0,0) around (1,0,0), half a turn
  // about the y axis takes the offset (1,0,0) to (-1,0,0) and the position to the origin. The next
  // line turns the object by the same amount.
  position(point + turn * (position() - point));
  rotation(turn * rotation());
}

// Self follows the object's rotation but not its scale: moving by (1,0,0) covers one world unit
// even on an object scaled by 3.
void Transform::Translate(const Vector3& translation, Space relativeTo) {
  position(position() +
           (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

// Uses the axes of `relativeTo`, or the world axes when it is null.
void Transform::Translate(const Vector3& translation, const Transform* relativeTo) {
  position(position() + (relativeTo ? relativeTo->TransformDirection(translation) : translation));
}

}  // namespace engine
