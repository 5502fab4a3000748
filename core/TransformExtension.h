#pragma once

#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
class Canvas;
}

namespace Quorvanta {

class TransformExtension {
 public:
  // Re-parents (keeping the world placement only with `worldPositionStays`; a null parent
  // makes a root), then sets the local scale.
  static void SetParentAndScale(engine::Transform* transform, engine::Transform* parent,
                                const engine::Vector3& localScale, bool worldPositionStays = false);
  // Of the active canvases on the transform and its ancestors, the outermost; null when
  // there is none.
  static engine::Canvas* GetRootCanvas(const engine::Transform* transform);
};

class TransformExtensions {
 public:
  // Copies the source's local position, its world rotation and its local scale onto the
  // destination, in that order.
  static void TransferTransform(engine::Transform* destination, const engine::Transform* source);
  // `child` receives the T of the descendant at the "/"-separated route, or null when
  // there is no such descendant or it has no T.
  template <class T>
  static void Find(const engine::Transform* transform, T*& child, std::string_view childRoute) {
    child = nullptr;
    if (transform == nullptr) return;
    engine::Transform* found = transform->Find(childRoute);
    if (found != nullptr) child = found->GetComponent<T>();
  }
};

}  // namespace Quorvanta
