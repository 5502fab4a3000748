/*
 * Decides which hand an attach point belongs to and projects points onto a segment.
 */
#include "interaction/AttachPointMover.h"

#include <algorithm>

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"

namespace Quorvanta::InteractionSystem {

void AttachPointMover::Start() {
  // An exact, case-sensitive match made once at start; renaming the object later has no effect.
  rightHand = sceneObject()->name() == "Right";
}

engine::Vector3 AttachPointMover::FindNearestPointOnLine(const engine::Vector3& start,
                                                         const engine::Vector3& end,
                                                         const engine::Vector3& pnt) {
  const engine::Vector3 along = end - start;
  const float length = along.magnitude();
  // A segment of no length has one point.
  if (length <= 0.0f) return start;
  const engine::Vector3 direction = along / length;
  // The clamp keeps the result between the ends: on a segment from (0,0,0) to (4,0,0), the point
  // (6,3,0) projects to 6, is held at 4 and gives (4,0,0).
  const float distance = std::clamp(engine::Vector3::Dot(pnt - start, direction), 0.0f, length);
  return start + direction * distance;
}

void AttachPointMover::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(interacton);
  remap(end1);
  remap(end2);
}

}  // namespace Quorvanta::InteractionSystem
