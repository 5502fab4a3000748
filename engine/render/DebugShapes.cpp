/*
 * Keeps each world's cones for a single frame. Drawing and reading both go through ThisFrame,
 * which empties the list lazily once the frame count has moved on, so no end-of-frame call is
 * needed.
 */
#include "engine/render/DebugShapes.h"

#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

struct Recorded {
  // Differs from any count of 0 or more.
  int32_t frame = -1;
  std::vector<DebugShapes::Cone> cones;
};
PerWorld<Recorded> recorded;

Recorded& ThisFrame() {
  Recorded& r = recorded.Get();
  if (r.frame != Time::frameCount()) {
    r.frame = Time::frameCount();
    r.cones.clear();
  }
  return r;
}

}  // namespace

void DebugShapes::DrawCone(const Vector3& position, const Quaternion& rotation,
                           const Vector2& scale, float height, const Color& color) {
  ThisFrame().cones.push_back({position, rotation, scale, height, color});
}

std::vector<DebugShapes::Cone> DebugShapes::cones() {
  return ThisFrame().cones;
}

}  // namespace engine
