#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Drawing aids for authoring tools: shapes asked for during a frame are recorded for that
// frame only (the first shape of a new frame drops the previous frame's), so a tool that
// draws every frame shows what it drew last and a tool that stops shows nothing.
class DebugShapes {
 public:
  struct Cone {
    Vector3 position;  // the centre of the base
    Quaternion rotation;
    Vector2 scale;  // the base's size
    float height = 0.0f;
    Color color;
  };

  static void DrawCone(const Vector3& position, const Quaternion& rotation, const Vector2& scale,
                       float height, const Color& color);
  // The cones drawn in the current frame (none when the last drawing was in an earlier one).
  static std::vector<Cone> cones();
};

}  // namespace engine
