#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

// A line through points on a UI canvas, kept as data: one width, one colour per segment
// (blended at the joins when `blend` is set), continuous with filled joins. A renderer, a
// report or a test reads it; `Draw` marks the current points as the ones shown.
struct UIPolyline {
  std::string name;
  std::vector<Vector2> points;
  float width = 1.0f;
  // One entry per segment (points - 1); a shorter list repeats its last colour.
  std::vector<Color> segmentColors;
  bool continuous = true;
  bool fillJoins = true;
  bool blend = false;
  // Times the line was drawn.
  int64_t draws = 0;

  void Draw() { ++draws; }
  // The colour of segment i.
  Color SegmentColor(size_t i) const {
    if (segmentColors.empty()) return Color(1, 1, 1, 1);
    return segmentColors[i < segmentColors.size() ? i : segmentColors.size() - 1];
  }
};

}  // namespace engine
