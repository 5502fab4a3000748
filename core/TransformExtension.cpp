/*
 * Null-tolerant helpers that re-parent a transform, find its outermost canvas, or copy placement
 * values between two transforms.
 */
#include "core/TransformExtension.h"

#include "engine/ui/canvas/Canvas.h"

namespace Quorvanta {

void TransformExtension::SetParentAndScale(engine::Transform* transform, engine::Transform* parent,
                                           const engine::Vector3& localScale,
                                           bool worldPositionStays) {
  if (transform == nullptr) return;
  transform->SetParent(parent, worldPositionStays);
  // Set after SetParent, since keeping the world placement may rewrite the local scale; in this
  // order the caller's value wins.
  transform->localScale(localScale);
}

engine::Canvas* TransformExtension::GetRootCanvas(const engine::Transform* transform) {
  if (transform == nullptr || transform->sceneObject() == nullptr) return nullptr;
  const auto canvases = transform->sceneObject()->GetComponentsInParent<engine::Canvas>(false);
  // The query lists canvases from the transform upwards, so the last one is the outermost.
  return canvases.empty() ? nullptr : canvases.back();
}

void TransformExtensions::TransferTransform(engine::Transform* destination,
                                            const engine::Transform* source) {
  if (destination == nullptr || source == nullptr) return;
  destination->localPosition(source->localPosition());
  destination->rotation(source->rotation());
  destination->localScale(source->localScale());
}

}  // namespace Quorvanta
