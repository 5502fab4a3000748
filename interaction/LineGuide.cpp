/*
 * Projects positions onto the segment between two scene objects. setToLine moves an object to its
 * own closest point, and DrawPreview copies both ends into the line renderer. The ends are read
 * from their transforms on each call, so a moved end counts at once.
 */
#include "interaction/LineGuide.h"

#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"

namespace Quorvanta::InteractionSystem {

engine::Vector3 LineGuide::getClosestPointOnLine(const engine::Vector3& objLocation) const {
  if (!start) return end ? end->transform()->position() : engine::Vector3();
  const engine::Vector3 a = start->transform()->position();
  if (!end) return a;
  const engine::Vector3 b = end->transform()->position();
  const engine::Vector3 v = b - a;
  const float lengthSquared = engine::Vector3::Dot(v, v);
  if (lengthSquared == 0.0f) return a;
  // f is the fraction along the segment: from (0,0,0) to (10,0,0), the point (4,3,0) gives 40 /
  // 100 = 0.4, hence (4,0,0).
  const float f = engine::Vector3::Dot(objLocation - a, v) / lengthSquared;
  if (f < 0.0f) return a;
  if (f > 1.0f) return b;
  return a + v * f;
}

void LineGuide::setToLine(engine::SceneObject* obj) const {
  if (obj == nullptr) return;
  engine::Transform* t = obj->transform();
  t->position(getClosestPointOnLine(t->position()));
}

void LineGuide::DrawPreview() {
  if (!lineRenderer || !start || !end) return;
  lineRenderer->positionCount(2);
  lineRenderer->SetPosition(0, start->transform()->position());
  lineRenderer->SetPosition(1, end->transform()->position());
}

void LineGuide::RemapRefs(const engine::RefRemap& remap) {
  remap(start);
  remap(end);
  remap(lineRenderer);
}

}  // namespace Quorvanta::InteractionSystem
