#pragma once

#include <cstdint>

namespace engine {

// Nine positions in a rectangle: rows from the top, columns from the left. Used for text
// alignment and for the placement of children in layout groups.
enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// The fraction along x (0 left, 0.5 centre, 1 right) and along y measured from the top
// (0 top, 0.5 middle, 1 bottom).
inline float HorizontalFraction(TextAnchor anchor) {
  return static_cast<float>(static_cast<int32_t>(anchor) % 3) * 0.5f;
}
inline float VerticalFractionFromTop(TextAnchor anchor) {
  return static_cast<float>(static_cast<int32_t>(anchor) / 3) * 0.5f;
}

}  // namespace engine
