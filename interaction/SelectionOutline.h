#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "interaction/HighlightEffect.h"

namespace Quorvanta::InteractionSystem {

// The outline a camera's HighlightCamera draws round the selected objects. Where an
// object shows, its outline is in the correct colour; where something hides it, its
// hidden geometry is tinted in `obscuredGeometryColor` and its outline there is drawn in
// `obscuredOutlineColor`. The mask inks the visible part of each shape in the primary
// channel (depth-filtered) and the hidden part in the secondary one (depth test greater).
class SelectionOutline : public HighlightsFX {
 public:
  QV_CLONEABLE(SelectionOutline)

  engine::Color obscuredOutlineColor;
  engine::Color obscuredGeometryColor;

 protected:
  std::vector<MaskDraw> MaskDraws() const override;
  std::vector<Composite> Composites() const override;
};

}  // namespace Quorvanta::InteractionSystem
