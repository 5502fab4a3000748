/*
 * Stores a line's points and derives its width, texture coordinate and bounds from them and the
 * public settings on each call. Nothing is cached, so a changed setting counts from the next call.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void LineRenderer::positionCount(int count) {
  // A negative count empties the line; shrinking drops points from the end, and the remaining ones
  // keep their values.
  positions_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero;
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::ErrorFormat("LineRenderer {0}: no position {1} of {2}", name(), index, positionCount());
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

float LineRenderer::WidthAt(float t) const {
  // A curve with at least one key replaces startWidth and endWidth entirely.
  if (widthCurve.length() > 0) return widthCurve.Evaluate(t);
  return startWidth + (endWidth - startWidth) * t;
}

float LineRenderer::TextureU(int index, int count, float distance, float totalDistance) const {
  switch (textureMode) {
    case LineTextureMode::Tile: {
      // One repeat is as long as the line is wide at its start: with width 0.5, a point 2 units
      // along gets 4.
      const float width = WidthAt(0.0f) * widthMultiplier;
      return width > 0.0f ? distance / width : 0.0f;
    }
    case LineTextureMode::RepeatPerSegment:
      return static_cast<float>(index);
    case LineTextureMode::DistributePerSegment:
      // The last point gets 1 whatever the spacing: of 5 points, index 2 gets 0.5. A single point
      // would divide by zero.
      return count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    case LineTextureMode::Stretch:
      break;
  }
  return totalDistance > 0.0f ? distance / totalDistance : 0.0f;
}

Bounds LineRenderer::localBounds() const {
  if (positions_.empty()) return Bounds();
  // Starts at the first point, because a default box could pull in the origin.
  Bounds b(positions_.front(), Vector3::zero);
  for (const auto& p : positions_)
    b.Encapsulate(p);
  float widest = std::max(startWidth, endWidth);
  if (widthCurve.length() > 0) {
    widest = 0.0f;
    for (const Keyframe& key : widthCurve.keys())
      widest = std::max(widest, key.value);
  }
  b.Expand(widest * widthMultiplier);
  return b;
}

Bounds LineRenderer::bounds() const {
  // World-space points need no transform, so their own box is already the answer.
  return useWorldSpace ? localBounds() : Renderer::bounds();
}

}  // namespace engine
