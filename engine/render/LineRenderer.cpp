#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void LineRenderer::positionCount(int count) {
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

Bounds LineRenderer::localBounds() const {
  if (positions_.empty()) return Bounds();
  Bounds b(positions_.front(), Vector3::zero);
  for (const auto& p : positions_)
    b.Encapsulate(p);
  b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
  return b;
}

Bounds LineRenderer::bounds() const {
  return useWorldSpace ? localBounds() : Renderer::bounds();
}

}  // namespace engine
