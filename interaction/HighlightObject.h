#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace Quorvanta::InteractionSystem {

// Per-object highlight settings, kept as scene data. It draws nothing: the mask it would
// make had no reader, so the screen-space effects on the camera do the highlighting.
class HighlightObject : public engine::Behaviour {
 public:
  QV_CLONEABLE(HighlightObject)

  engine::Ref<engine::Material> m_highlightMaterial;
  int32_t m_Width() const { return width_; }
  int32_t m_Height() const { return height_; }
  engine::Color m_correctColor;

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
};

}  // namespace Quorvanta::InteractionSystem
