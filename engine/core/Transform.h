#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World = 0, Self = 1 };

// Position, rotation and scale of a scene object, and its place in the hierarchy. The
// pose is stored local to the parent; world values are derived. Every object has exactly
// one transform, created with it; a subclass (the UI's rect transform) replaces it when
// added as a component, taking over the hierarchy and the local pose.
class Transform : public Component {
 public:
  Transform() = default;
  // Copies the local pose only; the copy has no parent and no children.
  Transform(const Transform& other);
  QV_CLONEABLE(Transform)

  // --- Hierarchy
  Transform* parent() const { return parent_; }
  // Same as SetParent(value, true).
  void parent(Transform* value) { SetParent(value, true); }
  // Moves this transform under `parent` (null: to the root of its scene) as the last
  // child. With `worldPositionStays` the world pose is kept, otherwise the local one.
  // Refused (logged) when it would make a cycle or either object is being destroyed.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int32_t childCount() const { return static_cast<int32_t>(children_.size()); }
  // Null (logged) when out of range.
  Transform* GetChild(int32_t index) const;
  // The index among the parent's children, or among the scene's roots.
  int32_t GetSiblingIndex() const;
  void SetSiblingIndex(int32_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  // A descendant by a slash-separated path of child names ("a/b"), inactive ones
  // included; null when none.
  Transform* Find(std::string_view path) const;
  // True when this is `ancestor` or below it.
  bool IsChildOf(const Transform* ancestor) const;
  void DetachChildren();

  // --- Local pose
  Vector3 localPosition() const { return localPosition_; }
  void localPosition(const Vector3& value);
  Quaternion localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& value);
  Vector3 localScale() const { return localScale_; }
  void localScale(const Vector3& value);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void localEulerAngles(const Vector3& value) { localRotation(Quaternion::Euler(value)); }
  void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  // --- World pose
  Vector3 position() const;
  void position(const Vector3& value);
  Quaternion rotation() const;
  void rotation(const Quaternion& value);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void eulerAngles(const Vector3& value) { rotation(Quaternion::Euler(value)); }
  // The world scale as the product of the local scales (exact without skew).
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;

  Vector3 TransformPoint(const Vector3& point) const;
  // Rotation only.
  Vector3 TransformDirection(const Vector3& direction) const;
  // Rotation and scale.
  Vector3 TransformVector(const Vector3& vector) const;
  Vector3 InverseTransformPoint(const Vector3& point) const;
  Vector3 InverseTransformDirection(const Vector3& direction) const;
  Vector3 InverseTransformVector(const Vector3& vector) const;

  Vector3 forward() const { return rotation() * Vector3::forward; }
  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  // Turns the object so that its axis points along `value`.
  void forward(const Vector3& value) { rotation(Quaternion::LookRotation(value)); }
  void right(const Vector3& value) { rotation(Quaternion::FromToRotation(Vector3::right, value)); }
  void up(const Vector3& value) { rotation(Quaternion::FromToRotation(Vector3::up, value)); }

  // Turns forward toward the point, up as near `worldUp` as possible.
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);
  // Euler angles (Z, then X, then Y) about the own axes (Self) or the world's.
  void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
  void Rotate(float x, float y, float z, Space relativeTo = Space::Self) {
    Rotate(Vector3(x, y, z), relativeTo);
  }
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  // Turns about a world axis through a world point, moving the position with it.
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  // Along `relativeTo`'s axes, or the world's when null.
  void Translate(const Vector3& translation, const Transform* relativeTo);

  // Set whenever the pose or parent changes; readers clear it.
  bool hasChanged = true;

 protected:
  bool AllowDestroy() const override;
  // Called on a transform that replaces `previous` on its object; copies the local pose.
  // Subclasses may take more over.
  virtual void TakeOver(const Transform& previous);
  // Called at the end of SetParent, once the object hangs under its new parent; the pose
  // has been kept in world space or in local space as `worldPositionStays` says.
  virtual void OnParentChanged(bool worldPositionStays) { (void)worldPositionStays; }

 private:
  friend class SceneObject;
  friend class Lifecycle;

  void Unlink();
  void LinkUnder(Transform* parent);
  void LinkAsRoot(int32_t sceneHandle);

  // Counts pose and hierarchy changes of every transform; collider poses compare against
  // it. A world matrix is kept per transform (below), not checked against this count.
  static uint64_t& PoseEpoch();
  static void PoseChanged() { ++PoseEpoch(); }

  // The world matrix, valid while `epoch` is not 0 (a move drops its subtree's); not copied.
  struct MatrixCache {
    MatrixCache() = default;
    MatrixCache(const MatrixCache&) {}
    MatrixCache& operator=(const MatrixCache&) {
      epoch = 0;
      return *this;
    }
    uint64_t epoch = 0;
    Matrix4x4 localToWorld;
  };

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
  mutable MatrixCache matrixCache_;
};

}  // namespace engine
